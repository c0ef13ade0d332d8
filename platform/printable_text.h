// Text from a file or the command line made safe to quote in a message: the bytes a terminal
// would hide or act on shown as escapes, everything else unchanged.
#pragma once

#include <string>
#include <string_view>

namespace geodatum {

// The bytes of text with each one that is not part of a printable UTF-8 character escaped: NUL
// as "\0", any other C0 control and DEL as "\x1B" (two upper-case hex digits), a C1 control
// (U+0080 to U+009F, which some terminals obey) as the escapes of its two bytes ("\xC2\x9B"),
// and each byte that starts no well-formed UTF-8 character (a stray continuation, a sequence
// cut short, an overlong form, a surrogate, a value past U+10FFFF, a Windows-1252 letter) as
// "\xFF". Printable characters, accented letters and "°" included, are kept as they are, and so
// is "\" itself: the result is plain printable UTF-8, which this function leaves unchanged, so
// a message may pass through it again on its way out.
std::string PrintableText(std::string_view text);

} // namespace geodatum
