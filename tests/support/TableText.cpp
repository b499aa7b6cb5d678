/*
 * Splits lists with "|" between items and puts a folder in place of "%T" in table text.
 */
#include "tests/support/TableText.h"

namespace qvtest {

std::vector<std::string> Split(const char* list) {
    std::vector<std::string> items;
    if (!list || !*list)
        return items;
    std::string text(list);
    for (size_t start = 0;;) {
        size_t bar = text.find('|', start);
        // Empty items are kept: "a||b" gives "a", "" and "b".
        items.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return items;
        start = bar + 1;
    }
}

std::string Expand(std::string text, const std::string& folder) {
    // The search resumes after the inserted folder, so a "%T" inside the folder is not replaced
    // again.
    for (size_t at = 0; (at = text.find("%T", at)) != std::string::npos; at += folder.size())
        text.replace(at, 2, folder);
    return text;
}

} // namespace qvtest
