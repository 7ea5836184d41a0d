#pragma once

// Writes the table as the C++ source of gameDatabase.

#include <string>
#include <vector>

#include "table_builder.h"

// The whole source file. inputs: the names of the files the table came from,
// named in the file's heading.
std::string tableSource(const std::vector<TableRow>& rows, const std::vector<std::string>& inputs);

// A C++ string literal for UTF-8 text (quotes, backslashes, control bytes and
// "??" escaped; other bytes kept as they are).
std::string cppLiteral(const std::string& text);
