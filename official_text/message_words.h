// The program's messages (a code and its values) worded for a person in the window's language:
// the same codes the command words in English (platform/message.h).
#pragma once

#include "official/official_converter.h"
#include "official/systems.h"
#include "official_text/text_words.h"
#include "platform/message.h"

#include <string>

namespace geodatum {

// The message in the words' language; numbers among its values written as the user's locale
// writes them. A text without a code is given as written.
std::string WordMessage(const TMessage& message, const TTextWords& words);

// The lines of a report, one a line, those about some points of the line above indented.
std::string WordReport(const std::vector<TMessage>& lines, const TTextWords& words);

// A system as a surveyor names it: "Córrego Alegre 1961", "SAD69 / UTM 23S", "SIRGAS 2000"; a
// system given by its code, by PROJ's name of it.
std::string SystemDisplayName(const TSystemInfo& system);

// An operation's accuracy in words: "1 m", "exact", "unknown".
std::string WordAccuracy(const TOperationInfo& operation, const TTextWords& words);

// What an operation is made of, in words: "IBGE grid", "grid X", "published parameters",
// "map projection".
std::string WordOperationKind(const TOperationInfo& operation, const TTextWords& words);

// An operation's area of use as tested, in words: its bounding box ("west 58.16° W ...").
std::string WordArea(const TOperationInfo& operation, const TTextWords& words);

} // namespace geodatum
