// The area descriptions of PROJ's database met between the systems the official window offers.
#include "official_text/proj_areas.h"

#include <array>
#include <string_view>
#include <vector>

namespace geodatum {

namespace {

// The context under which every AreaTexts entry is marked and under which WordProjArea and
// WordTargetArea look texts up; the two must agree exactly for a translation to be found.
constexpr const char* Context = "geodatum::TProjAreas";

// Every description of an operation's area between two systems the window lists, and of each
// UTM zone's own area (an OutsideTargetArea refusal names it). Collected with PROJ 9.1's
// database as Debian 12 installs it:
//   S="SAD69 SAD69(96) CA1970-72 CA1961 WGS84 SIRGAS2000" plus SAD69/UTM18S..25S, UTM18N..22N
//   and the same SIRGAS2000 zones;
//   for a in $S; do for b in $S; do [ "$a" = "$b" ] || geodatum-convert --operations "$a" "$b";
//   done; done | sed -n 's/^   described as: //p' | sort -u
// and the zones' own, from the same database: /usr/bin/python3 -c "import pyproj;
//   print(pyproj.CRS.from_epsg(CODE).area_of_use.name)" for CODE in 29188..29195 and
//   29168..29172 (SAD69 south and north), 31978..31985 and 31972..31976 (SIRGAS 2000).
constexpr std::array AreaTexts = {
    QT_TRANSLATE_NOOP("geodatum::TProjAreas", "Argentina - mainland onshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Between 36°W and 30°W, southern hemisphere between 80°S and equator, onshore "
        "and offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Between 42°W and 36°W, southern hemisphere between 80°S and equator, onshore "
        "and offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Between 48°W and 42°W, southern hemisphere between 80°S and equator, onshore "
        "and offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Between 54°W and 48°W, northern hemisphere between equator and 84°N, onshore "
        "and offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Between 54°W and 48°W, southern hemisphere between 80°S and equator, onshore "
        "and offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Between 60°W and 54°W, northern hemisphere between equator and 84°N, onshore "
        "and offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Between 60°W and 54°W, southern hemisphere between 80°S and equator, onshore "
        "and offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Between 66°W and 60°W, northern hemisphere between equator and 84°N, onshore "
        "and offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Between 66°W and 60°W, southern hemisphere between 80°S and equator, onshore "
        "and offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Between 72°W and 66°W, northern hemisphere between equator and 84°N, onshore "
        "and offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Between 72°W and 66°W, southern hemisphere between 80°S and equator, onshore "
        "and offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Between 78°W and 72°W, northern hemisphere between equator and 84°N, onshore "
        "and offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Between 78°W and 72°W, southern hemisphere between 80°S and equator, onshore "
        "and offshore."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas", "Bolivia."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Brazil - between 36°W and 30°W, northern and southern hemispheres, onshore and "
        "offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Brazil - between 42°W and 36°W, northern and southern hemispheres, onshore and "
        "offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Brazil - between 48°W and 42°W, northern and southern hemispheres, onshore and "
        "offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Brazil - between 54°W and 48°W, northern and southern hemispheres, onshore and "
        "offshore. In remainder of South America - between 54°W and 48°W, southern "
        "hemisphere, onshore and offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Brazil - between 60°W and 54°W, northern and southern hemispheres. In remainder "
        "of South America - between 60°W and 54°W, southern hemisphere, onshore and "
        "offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Brazil - between 60°W and 54°W, northern and southern hemispheres. In rest of "
        "South America between 60°W and 54°W southern hemisphere, onshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Brazil - between 66°W and 60°W, northern and southern hemispheres. In remainder "
        "of South America - between 66°W and 60°W, southern hemisphere, onshore and "
        "offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Brazil - between 66°W and 60°W, northern and southern hemispheres. In rest of "
        "South America between 66°W and 60°W, southern hemisphere onshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Brazil - between 72°W and 66°W, northern and southern hemispheres. In remainder "
        "of South America - between 72°W and 66°W, southern hemisphere, onshore and "
        "offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Brazil - between 72°W and 66°W, northern and southern hemispheres. In rest of "
        "South America between 72°W and 66°W, southern hemisphere onshore north of 45°S."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Brazil - offshore deep water - Amazon cone. In remainder of South America, "
        "between 54°W and 48°W, northern hemisphere onshore but excluding most of the "
        "area southeast of a line between approximately 2°N, 54°W and 4°N, 52°W."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Brazil - onshore - between 18°S and 27°30'S, also east of 54°W between 15°S and "
        "18°S."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Brazil - onshore - west of 54°W and south of 18°S; also south of 15°S between "
        "54°W and 42°W; also east of 42°W."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Brazil - onshore and offshore northern and southern hemispheres between 54°W "
        "and 48°W. In remainder of South America - between 54°W and 48°W, southern "
        "hemisphere, onshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Brazil - onshore and offshore. Includes Rocas, Fernando de Noronha archipelago, "
        "Trindade, Ihlas Martim Vaz and Sao Pedro e Sao Paulo."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Brazil - onshore southeast of a line beginning at the intersection of the 53°W "
        "meridian with the northern national boundary then running southwards to 14°S, "
        "then westwards to the national boundary."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "Brazil - west of 72°W. In rest of South America between 78°W and 72°W, southern "
        "hemisphere onshore north of 45°S."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas",
                      "Brazil west of 72°W. In remainder of South America, between 78°W and 72°W, "
                      "southern hemisphere, onshore and offshore."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas", "Chile - Tierra del Fuego onshore."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas", "Chile - onshore between 32°S and 36°S."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas", "Chile - onshore between 36°S and 43°30'S."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas", "Chile - onshore north of 32°S."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas", "Colombia - mainland onshore."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas", "Ecuador - Baltra; Galapagos - onshore."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas", "Ecuador - mainland - onshore."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas", "Guyana - onshore."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas",
                      "Latin America - Central America and South America - between 78°W and 72°W, "
                      "northern hemisphere, onshore and offshore."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas",
                      "Latin America - Central America and South America - onshore and offshore. "
                      "Brazil - onshore and offshore."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas", "Paraguay."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas", "Peru - onshore."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas",
                      "South America - onshore north of 45°S excluding Amazonia."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "South America between 54°W and 48°W, northern hemisphere, onshore and offshore "
        "except Brazil where offshore only."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "South America between 60°W and 54°W, north of approximately 2°N, onshore and "
        "offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "South America between 60°W and 54°W, northern hemisphere onshore, but excluding "
        "most of the area south of approximately 2°N."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "South America between 66°W and 60°W, north of approximately 4°N, onshore and "
        "offshore."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas",
                      "South America between 66°W and 60°W, northern hemisphere, onshore, but "
                      "excluding most of the area south of 4°N."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "South America between 72°W and 66°W and north of approximately 2°N, onshore and "
        "offshore."),
    QT_TRANSLATE_NOOP(
        "geodatum::TProjAreas",
        "South America between 72°W and 66°W, northern hemisphere, onshore, but "
        "excluding the area between approximately 0°N, 70°W to 2°N, 70°W to 2°N, 66°W."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas",
                      "South America between 78°W and 72°W, northern hemisphere, onshore."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas", "Trinidad and Tobago - Trinidad - onshore."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas", "Venezuela - onshore."),
    QT_TRANSLATE_NOOP("geodatum::TProjAreas", "World"),
};

} // namespace

// PROJ's English description is itself the lookup key. Only the descriptions marked in AreaTexts
// are offered to translators, so the text must match one of them character for character, final
// period included, to have a translation.
std::string WordProjArea(const std::string& area, const TTextWords& words) {
    return words.Translate(Context, area.c_str());
}

// Splits an area text into its description and an optional bounding box. For example, "Bolivia.
// (bounding box west -69.66, south -22.91, east -57.52, north -9.67)" gives the description
// "Bolivia.", translated, followed by -69.66, -22.91, -57.52 and -9.67 in the locale's digits
// inside the translated box sentence.
std::string WordTargetArea(const std::string& area, const TTextWords& words) {
    // The box's four numbers as the official code writes them after the description.
    constexpr std::string_view Box = " (bounding box west ";
    // rfind takes the last occurrence of the marker, so a description that itself contains
    // parentheses stays whole in the part before it.
    const std::size_t box = area.rfind(Box);
    // With no marker, or no closing parenthesis at the end, there is no box to rewrite, and the
    // whole text is looked up as one description.
    if (box == std::string::npos || !area.ends_with(')')) {
        return WordProjArea(area, words);
    }
    // The translated description becomes %1, and the four numbers will follow it in order.
    std::vector<std::string> values{WordProjArea(area.substr(0, box), words)};
    std::string_view rest = std::string_view(area).substr(box + Box.size());
    // The string_view points into area, which outlives this function call. Dropping the closing
    // parenthesis leaves only the four numbers and their labels.
    rest.remove_suffix(1);
    // The separators are searched in the order the box writes its edges. West needs none, because
    // the marker already consumed its label, and north's value is what remains after the last
    // separator.
    for (const std::string_view next : {", south ", ", east ", ", north "}) {
        const std::size_t end = rest.find(next);
        if (end == std::string_view::npos) {
            // If any separator is missing, the box is not in the expected form, and the whole text
            // is looked up as written, so a partly parsed box is never shown half-translated.
            return WordProjArea(area, words);
        }
        // The number before the separator goes through Number, and the view then moves past the
        // separator, so the next search starts at the following edge's value. For ", south -22.91,
        // east ...", the value stored is the west one, and the view continues at "-22.91".
        values.push_back(words.Number(rest.substr(0, end)));
        rest.remove_prefix(end + next.size());
    }
    // After the ", north " separator, all that remains is the north value, so %5 is filled from it
    // without any further search.
    values.push_back(words.Number(rest));
    // Five values fill %1 to %5 in the order description, west, south, east, north, matching the
    // order of the placeholders in the text.
    return Arg(words.Translate(Context, QT_TRANSLATE_NOOP("geodatum::TProjAreas",
                                                          "%1 (bounding box: west %2°, south "
                                                          "%3°, east %4°, north %5°)")),
               values);
}

// Returns a view over AreaTexts without copying. The array lives for the whole program, so the
// span stays valid, and callers can reach every marked description in the order listed.
std::span<const char* const> KnownProjAreas() noexcept {
    return AreaTexts;
}

} // namespace geodatum
