#include "decode/pdf/page_walk.h"

#include <exception>
#include <set>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace kavlo::pdf {

namespace {

// Hands every callback of one walk to two sinks.
class TeeSink final : public TextSink {
public:
    TeeSink(TextSink& first, TextSink& second) : first_(first), second_(second) {}

    void begin_page(int page_number, const MediaBox& media_box) override {
        first_.begin_page(page_number, media_box);
        second_.begin_page(page_number, media_box);
    }
    void output_char(const Glyph& glyph) override {
        first_.output_char(glyph);
        second_.output_char(glyph);
    }
    void begin_word() override {
        first_.begin_word();
        second_.begin_word();
    }
    void end_line() override {
        first_.end_line();
        second_.end_line();
    }
    void end_page() override {
        first_.end_page();
        second_.end_page();
    }

private:
    TextSink& first_;
    TextSink& second_;
};

// Has qpdf read the objects a page's walk reads first: its content streams, its resources and
// the entries of each kind of resource (fonts, forms, ...), visiting each indirect object once.
// It stops after a fixed number of objects: resources inherited as a direct dictionary would
// otherwise be gone through again for every page, and whatever it leaves is read by the walk
// as usual.
class PageObjectLoader {
public:
    // False once the loader has stopped.
    bool page(QPDFObjectHandle page_object) {
        QPDFObjectHandle contents = page_object.getKey("/Contents");
        if (contents.isArray()) {  // asking reads a lone stream as well
            for (QPDFObjectHandle part : contents.aitems())
                if (!load(part)) return false;
        }
        QPDFObjectHandle resources = QPDFPageObjectHelper(page_object).getAttribute("/Resources", false);
        if (!resources.isDictionary() || !first_visit(resources)) return true;
        for (auto [kind, entries] : resources.ditems()) {
            if (!entries.isDictionary() || !first_visit(entries)) continue;
            for (auto [name, entry] : entries.ditems())
                if (!load(entry)) return false;
        }
        return true;
    }

private:
    static constexpr size_t kObjects = 100'000;

    bool load(QPDFObjectHandle object) {
        (void)object.getTypeCode();
        return ++loaded_ < kObjects;
    }

    // False for an indirect object met before: pages mostly share their resources.
    bool first_visit(QPDFObjectHandle object) {
        return !object.isIndirect() || visited_.insert(object.getObjGen()).second;
    }

    std::set<QPDFObjGen> visited_;
    size_t loaded_ = 0;
};

// qpdf reads an object when it is first asked for and keeps it until the document closes. Read
// page by page, a document's objects would lie in memory between what a reader keeps from each
// page, and closing the document would free them as holes the system cannot take back. Read
// before the first page is handed out, they lie together and go back together. Only done once
// the page tree has been read without failing; a damaged object is left for the walk to meet
// and report.
void load_page_objects(QPDF& qpdf) {
    try {
        PageObjectLoader loader;
        for (QPDFObjectHandle page : qpdf.getAllPages())
            if (!loader.page(page)) return;
    } catch (const std::exception&) {
    }
}

}  // namespace

PageWalk::PageWalk(QPDF& qpdf, const PdfLimits& limits)
    : qpdf_(qpdf), limits_(limits), walk_(std::make_unique<ContentWalk>(qpdf, limits)) {}

const Page* PageWalk::next() {
    if (page_ready_) {
        if (handed_ == 0) load_page_objects(qpdf_);
        page_ready_ = false;
        ++handed_;
        return &page_;
    }
    if (!walk_) return nullptr;
    if (handed_ == 0 && page_count()) load_page_objects(qpdf_);
    if (!walk_page(handed_, spatial_)) {
        finish();
        return nullptr;
    }
    ++handed_;
    return &page_;
}

bool PageWalk::walk_first_page_into(TextSink& also) {
    if (handed_ > 0 || page_ready_ || !walk_) {
        ContentWalk own(qpdf_, limits_);
        auto count = own.page_count();
        return count && (*count == 0 || own.walk_page(0, also));
    }
    TeeSink both(spatial_, also);
    page_ready_ = walk_page(0, both);
    if (!page_ready_) finish();
    return page_ready_ || !error_;
}

void PageWalk::finish() {
    walk_.reset();
    page_.chars = Chars();
}

// Nothing on a failure, which is then kept.
std::optional<size_t> PageWalk::page_count() {
    auto count = walk_->page_count();
    if (!count) {
        error_ = count.error();
        return std::nullopt;
    }
    return *count;
}

// False at the end of the document, and on a failure, which is then kept.
bool PageWalk::walk_page(size_t index, TextSink& sink) {
    if (error_) return false;
    std::optional<size_t> count = page_count();
    if (!count || index >= *count) return false;
    auto walked = walk_->walk_page(index, sink);
    if (!walked) {
        error_ = walked.error();
        return false;
    }
    page_.number = index + 1;
    return true;
}

}  // namespace kavlo::pdf
