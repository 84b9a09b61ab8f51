/*
 * Helpers shared by the Office Open XML readers: lookups over pugixml trees that ignore namespace
 * prefixes, and the walk from a part's name to its _rels file and on to the package's main part.
 * read_relationships and main_part fail only when the archive reports a part too large. A missing
 * or unparseable relationships file yields no relationships, so each reader decides for itself
 * what an empty result means.
 */
#include "decode/workbook/package.h"

#include <cstring>

namespace kavlo::workbook {

// The character before the suffix must be '/', so kind "worksheet" matches a type ending
// "/worksheet" but not one ending "/xworksheet". The size check rules out a type equal to kind
// with nothing before it.
bool Relationship::is(std::string_view kind) const {
    return type.size() > kind.size() && type.ends_with(kind) && type[type.size() - kind.size() - 1] == '/';
}

std::string_view local_name(const pugi::xml_node& node) {
    std::string_view name = node.name();
    // Only the first colon splits, so "x:y:z" gives "y:z".
    size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node child(const pugi::xml_node& node, std::string_view local) {
    for (auto c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && local_name(c) == local) return c;
    return {};
}

pugi::xml_attribute attribute(const pugi::xml_node& node, std::string_view local) {
    for (auto a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        size_t colon = name.find(':');
        if ((colon == std::string_view::npos ? name : name.substr(colon + 1)) == local) return a;
    }
    return {};
}

bool load_xml(pugi::xml_document& doc, std::vector<char>& buffer, unsigned options) {
    // Checked before pugixml sees the buffer, so an empty part reads as a failed parse.
    if (buffer.empty()) return false;
    return doc.load_buffer_inplace(buffer.data(), buffer.size(), options);
}

DecodeError part_failure(ZipArchive::Fault fault, std::string_view part) {
    if (fault == ZipArchive::Fault::TooLarge) return part_too_large(part);
    return DecodeError::not_recognised();
}

Expected<Relationships, DecodeError> read_relationships(ZipArchive& zip, std::string_view part,
                                                       const WorkbookLimits& limits) {
    // Example: part "xl/workbook.bin" gives "xl/_rels/workbook.bin.rels", and part "" (the package
    // itself) gives "_rels/.rels".
    size_t slash = part.rfind('/');
    std::string folder = slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
    std::string name(slash == std::string_view::npos ? part : part.substr(slash + 1));
    std::string rels_part = folder + "_rels/" + name + ".rels";
    Relationships rels;
    auto buffer = zip.read(rels_part, limits.tree_part_bytes);
    if (!buffer) {
        // Only a bound crossed fails; a missing or unreadable relationships part means the part
        // has no relationships.
        if (buffer.error() == ZipArchive::Fault::TooLarge) return part_failure(buffer.error(), rels_part);
        return rels;
    }
    pugi::xml_document doc;
    if (!load_xml(doc, *buffer)) return rels;
    for (auto r : doc.document_element().children()) {
        if (local_name(r) != "Relationship") continue;
        std::string_view target = r.attribute("Target").value();
        // External targets name no part in the archive, so they are left out; a repeated Id keeps
        // the last entry read.
        if (std::strcmp(r.attribute("TargetMode").value(), "External") == 0) continue;
        rels[r.attribute("Id").value()] = {r.attribute("Type").value(), resolve_part(part, target)};
    }
    return rels;
}

Expected<std::string, DecodeError> main_part(ZipArchive& zip, std::string_view fallback, const WorkbookLimits& limits) {
    // The empty part name selects the package-level relationships file.
    auto rels = read_relationships(zip, "", limits);
    if (!rels) return rels.error();
    // The map is unordered, so when several relationships are officeDocument, which one is
    // returned is not fixed.
    for (auto& [id, rel] : *rels)
        if (rel.is("officeDocument")) return rel.target;
    return std::string(fallback);
}

}  // namespace kavlo::workbook
