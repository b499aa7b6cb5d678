// The text of table rows: lists with "|" between their items, and "%T" standing for a test's folder.
#pragma once

#include <string>
#include <vector>

namespace qvtest {

// The items of the list; none for a null or empty list.
std::vector<std::string> Split(const char* list);
// Every "%T" in the text replaced with the folder.
std::string Expand(std::string text, const std::string& folder);

} // namespace qvtest
