/*
 * Counts pages with an explicit stack over the tree's inner nodes, which are those whose /Kids is
 * an array. It throws as soon as the page count or the number of inner indirect nodes passes the
 * limit. Leaves are counted where they are listed and never pushed, so a page listed twice counts
 * twice.
 */
#include "decode/pdf/page_tree.h"

#include <set>
#include <vector>

#include <qpdf/QPDF.hh>

#include "decode/pdf/limits.h"
#include "decode/pdf/objects.h"

namespace kavlo::pdf {

void check_page_count(QPDF& qpdf, size_t max_pages) {
    std::vector<QPDFObjectHandle> pending{dict_key(qpdf.getRoot(), "/Pages")};
    std::set<QPDFObjGen> seen;
    size_t pages = 0;
    while (!pending.empty()) {
        QPDFObjectHandle node = pending.back();
        pending.pop_back();
        // An inner node reached again is skipped, so a cycle cannot keep the loop going.
        if (node.isIndirect() && !seen.insert(node.getObjGen()).second) continue;
        if (seen.size() > max_pages) throw LimitExceeded("the page tree has too many nodes");
        auto kids = dict_key(node, "/Kids");
        if (!kids.isArray()) {
            if (++pages > max_pages) throw LimitExceeded("the document has too many pages");
            continue;
        }
        for (auto& kid : kids.aitems()) {
            if (dict_key(kid, "/Kids").isArray()) {
                pending.push_back(kid);
            } else if (++pages > max_pages) {
                throw LimitExceeded("the document has too many pages");
            }
        }
    }
}

}  // namespace kavlo::pdf
