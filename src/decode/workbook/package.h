// The parts of an Office Open XML package that both the xlsx and the xlsb readers walk:
// relationships, the main part, and XML helpers that ignore namespace prefixes.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "decode/workbook/grid.h"
#include "decode/workbook/zip_archive.h"

namespace kavlo::workbook {

struct Relationship {
    std::string type;    // the type URI
    std::string target;  // resolved to a part name
    bool is(std::string_view kind) const;  // the type URI ends with "/" + kind
};

using Relationships = std::unordered_map<std::string, Relationship>;

// An element's name without its namespace prefix.
std::string_view local_name(const pugi::xml_node& node);
// The first child element with this local name.
pugi::xml_node child(const pugi::xml_node& node, std::string_view local);
// An attribute by local name (r:id and id alike).
pugi::xml_attribute attribute(const pugi::xml_node& node, std::string_view local);

// Parses a part in place as a tree; `buffer` must outlive the document. Only the small parts
// (relationships, the workbook, styles) are read so, each within WorkbookLimits::tree_part_bytes.
bool load_xml(pugi::xml_document& doc, std::vector<char>& buffer, unsigned options = pugi::parse_default);

// The failure for a part that could not be read: a bound ends the open, anything else
// leaves the reader to decide.
DecodeError part_failure(ZipArchive::Fault fault, std::string_view part);

// The relationships of a part (from its _rels folder); empty when it has none.
Expected<Relationships, DecodeError> read_relationships(ZipArchive& zip, std::string_view part,
                                                       const WorkbookLimits& limits);
// The package's main part, from the package relationships, or `fallback`.
Expected<std::string, DecodeError> main_part(ZipArchive& zip, std::string_view fallback, const WorkbookLimits& limits);

// Reads every sheet the book lists, in workbook order; a sheet its reader leaves out (nothing)
// is skipped, a failure ends the open. A part listed again is read only the first time: one
// part listed as a thousand sheets would otherwise be read a thousand times.
template <typename Book, typename ReadSheet>
ReadResult read_listed_sheets(ZipArchive& zip, const Book& book, Budget& budget, ReadSheet read_sheet) {
    std::vector<Sheet> sheets;
    std::unordered_set<std::string> read;
    for (const auto& ref : book.sheets) {
        if (!read.insert(ref.part).second) continue;
        auto sheet = read_sheet(zip, book, ref, budget);
        if (!sheet) return sheet.error();
        if (*sheet) sheets.push_back(std::move(**sheet));
    }
    return sheets;
}

}  // namespace kavlo::workbook
