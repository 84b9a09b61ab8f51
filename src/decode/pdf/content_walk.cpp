/*
 * Extracts text from a document's pages. ContentWalk keeps one Walker for the whole walk, and each
 * walk_page call has the Walker read the page content, run it through parse_content, and receive
 * each operator back through on_operator. The Walker keeps the text and graphics state and
 * resolves fonts and Form XObjects through the current resources. It sends every shown glyph, with
 * its full matrix, to the TextSink. Token, byte, glyph and form-draw counts, loaded fonts and
 * decoded forms carry over from page to page. Any qpdf error or exceeded bound becomes a
 * DecodeError through guarded.
 */
#include "decode/pdf/content_walk.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "decode/pdf/content_parser.h"
#include "decode/pdf/font_cache.h"
#include "decode/pdf/limits.h"
#include "decode/pdf/objects.h"
#include "decode/pdf/page_tree.h"
#include "decode/pdf/stream_data.h"
#include "decode/pdf/text_state.h"

namespace kavlo::pdf {

namespace {

// These are only the operators the walker reacts to; operator_of maps their spellings onto these
// values.
enum class Op { Save, Restore, Concat, BeginText, CharSpacing, WordSpacing, HorizontalScale, Leading, Font, Rise,
                RenderMode, Move, MoveSetLeading, SetMatrix, NextLine, Show, ShowArray, NextLineShow,
                NextLineSpacedShow, Draw };

// An operator of one or two bytes as one number, so that looking it up compares numbers.
constexpr uint16_t operator_code(std::string_view op) {
    // Each byte goes through unsigned char first, so a byte above 0x7F doesn't sign-extend into
    // the high half. For "Tj", 'T' (0x54) is the low byte and 'j' (0x6A) the high byte, giving
    // 0x6A54.
    const auto byte = [&](size_t i) { return static_cast<uint16_t>(static_cast<unsigned char>(op[i])); };
    return op.size() == 1 ? byte(0) : static_cast<uint16_t>(byte(0) | byte(1) << 8);
}

// The text operators and those that move or nest the graphics state; every other is ignored.
std::optional<Op> operator_of(std::string_view op) {
    // The lookup is a linear scan over twenty entries, one for each Op value, and each spelling is
    // folded by operator_code when it is compared.
    static constexpr std::pair<std::string_view, Op> kOperators[] = {
        {"q", Op::Save},          {"Q", Op::Restore},         {"cm", Op::Concat},       {"BT", Op::BeginText},
        {"Tc", Op::CharSpacing},  {"Tw", Op::WordSpacing},    {"Tz", Op::HorizontalScale},
        {"TL", Op::Leading},      {"Tf", Op::Font},           {"Ts", Op::Rise},         {"Tr", Op::RenderMode},
        {"Td", Op::Move},         {"TD", Op::MoveSetLeading}, {"Tm", Op::SetMatrix},    {"T*", Op::NextLine},
        {"Tj", Op::Show},         {"TJ", Op::ShowArray},      {"'", Op::NextLineShow},
        {"\"", Op::NextLineSpacedShow},                       {"Do", Op::Draw},
    };
    if (op.empty() || op.size() > 2) return std::nullopt;  // every one of them is one or two bytes
    const uint16_t code = operator_code(op);
    for (const auto& [name, value] : kOperators)
        if (operator_code(name) == code) return value;
    return std::nullopt;
}

// The last `n` operands as numbers, or false when there are fewer or one is not a number.
template <size_t N>
bool numbers(std::span<const Operand> operands, double (&out)[N]) {
    // Operands are taken from the end, so extra leading operands are ignored: for operands 1 2 3
    // and N = 2 the result is {2, 3}.
    if (operands.size() < N) return false;
    size_t base = operands.size() - N;
    for (size_t i = 0; i < N; ++i) {
        if (operands[base + i].kind != Operand::Kind::Number) return false;
        out[i] = operands[base + i].number;
    }
    return true;
}

// Returns the last operand when it has the given kind, and null otherwise; earlier operands are
// never searched.
const Operand* last(std::span<const Operand> operands, Operand::Kind kind) {
    if (operands.empty() || operands.back().kind != kind) return nullptr;
    return &operands.back();
}

// Only an array of exactly six numbers becomes a matrix; anything else, including an array with a
// single non-number, gives a default-constructed Matrix.
Matrix matrix_of(QPDFObjectHandle array) {
    Matrix m;
    if (!array.isArray() || array.getArrayNItems() != 6) return m;
    double v[6];
    for (int i = 0; i < 6; ++i) {
        auto value = number_value(array.getArrayItem(i));
        if (!value) return m;
        v[i] = *value;
    }
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

// The corners are put in order, so a box written as [612 792 0 0] comes out as (0, 0, 612, 792); a
// missing or malformed box gives a default MediaBox.
MediaBox media_box_of(QPDFPageObjectHelper& page) {
    auto box = page.getAttribute("/MediaBox", false);
    MediaBox out;
    if (!box.isArray() || box.getArrayNItems() != 4) return out;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        auto value = number_value(box.getArrayItem(i));
        if (!value) return out;
        v[i] = *value;
    }
    return {std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])};
}

// The work's value, or the error that ends the walk when qpdf or a bound throws.
template <typename Work>
auto guarded(Work work) -> Expected<decltype(work()), DecodeError> {
    // QPDFExc is caught first so that its message detail is used; any other std::exception reports
    // its what() text.
    try {
        return work();
    } catch (const QPDFExc& e) {
        return DecodeError::extract("Extraction failed: " + e.getMessageDetail());
    } catch (const std::exception& e) {
        return DecodeError::extract(std::string("Extraction failed: ") + e.what());
    }
}

}  // namespace

class ContentWalk::Walker final : public OperatorHandler {
public:
    // budget_ is declared before fonts_, which keeps a reference to it. The budget, the font cache
    // and the token count all last for the whole walk, not for one page.
    explicit Walker(const PdfLimits& limits)
        : limits_(limits), budget_(limits.walk_bytes, limits), fonts_(budget_), tokens_(limits.tokens) {}

    // Only per-page state is reset here: the graphics state, the save stack, the text matrices and
    // the page's text count. Fonts, decoded forms and the token, glyph and byte counts carry over
    // from earlier pages.
    void page(int number, QPDFObjectHandle page_object, TextSink& sink) {
        sink_ = &sink;
        QPDFPageObjectHelper page(page_object);
        sink_->begin_page(number, media_box_of(page));
        gs_ = GraphicsState{};
        saved_.clear();
        unsaved_ = 0;
        page_text_ = 0;
        tm_ = tlm_ = Matrix{};
        // Each page starts with its own resources; draw_form swaps in a form's resources and puts
        // these back afterward.
        resources_ = page.getAttribute("/Resources", false);
        parse_content(page_content(page_object), *this, tokens_, limits_);
        sink_->end_page();
    }

    void on_operator(std::string_view op, std::span<const Operand> operands) override {
        if (std::optional<Op> known = operator_of(op)) run(*known, operands);
    }

private:
    // A single stream is returned as read. The parts of an array are joined with a newline after
    // each, so the last token of one part can't merge with the first token of the next. Anything
    // else gives empty content. The joined size, newlines included, must stay within stream_bytes.
    std::string page_content(QPDFObjectHandle page_object) {
        auto contents = dict_key(page_object, "/Contents");
        if (contents.isStream()) return budget_.read(contents);
        std::string data;
        if (!contents.isArray()) return data;
        for (auto& part : contents.aitems()) {
            std::string piece = budget_.read(part);
            if (data.size() + piece.size() + 1 > limits_.stream_bytes) {
                throw LimitExceeded("a page's content decodes to more than the allowed size");
            }
            data += piece;
            data += '\n';
        }
        return data;
    }

    void run(Op op, std::span<const Operand> operands) {
        TextParams& text = gs_.text;
        double v[6];
        switch (op) {
            case Op::Save: save(); break;
            case Op::Restore: restore(); break;
            case Op::Concat:
                // The cm matrix goes before the current CTM, so the new CTM is M × CTM.
                if (numbers(operands, v)) gs_.ctm = Matrix{v[0], v[1], v[2], v[3], v[4], v[5]}.times(gs_.ctm);
                break;
            case Op::BeginText: tm_ = tlm_ = Matrix{}; break;
            case Op::CharSpacing: set_number(operands, text.char_spacing); break;
            case Op::WordSpacing: set_number(operands, text.word_spacing); break;
            case Op::HorizontalScale:
                // Tz is given as a percentage: 50 becomes a scale of 0.5.
                if (set_number(operands, text.horizontal_scale)) text.horizontal_scale /= 100;
                break;
            case Op::Leading: set_number(operands, text.leading); break;
            case Op::Rise: set_number(operands, text.rise); break;
            case Op::RenderMode: {
                double mode;
                // Modes outside 0..7 are clamped, so 9 becomes 7 and -1 becomes 0.
                if (set_number(operands, mode)) text.render_mode = static_cast<int>(std::clamp(mode, 0.0, 7.0));
                break;
            }
            case Op::Font: select_font(operands); break;
            case Op::Move: {
                double d[2];
                if (numbers(operands, d)) move(d[0], d[1]);
                break;
            }
            case Op::MoveSetLeading: {
                double d[2];
                if (!numbers(operands, d)) break;
                // TD also sets the leading to minus its ty. For example, 0 -14 TD leaves a leading
                // of 14, which later T* and ' moves reuse.
                text.leading = -d[1];
                move(d[0], d[1]);
                break;
            }
            case Op::SetMatrix:
                if (!numbers(operands, v)) break;
                tm_ = tlm_ = Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
                // Setting Tm starts a new line for the sink, just as move does.
                sink_->end_line();
                break;
            case Op::NextLine: move(0, -text.leading); break;
            case Op::Show:
                if (auto* s = last(operands, Operand::Kind::String)) show(s->bytes);
                break;
            case Op::ShowArray:
                if (auto* array = last(operands, Operand::Kind::Array)) show_array(*array);
                break;
            case Op::NextLineShow:
                if (auto* s = last(operands, Operand::Kind::String)) {
                    move(0, -text.leading);
                    show(s->bytes);
                }
                break;
            case Op::NextLineSpacedShow: {
                // The " operator takes word spacing, character spacing and a string. Both spacings
                // are stored in the state before the line move and the show, so they also apply to
                // later text.
                if (operands.size() < 3 || operands.back().kind != Operand::Kind::String) break;
                const Operand& word = operands[operands.size() - 3];
                const Operand& character = operands[operands.size() - 2];
                if (word.kind != Operand::Kind::Number || character.kind != Operand::Kind::Number) break;
                text.word_spacing = word.number;
                text.char_spacing = character.number;
                move(0, -text.leading);
                show(operands.back().bytes);
                break;
            }
            case Op::Draw:
                if (auto* name = last(operands, Operand::Kind::Name)) draw_form(name->bytes);
                break;
        }
    }

    // Like every number reader here, this uses the last operand only; target is left unchanged
    // when that operand isn't a number.
    bool set_number(std::span<const Operand> operands, double& target) {
        double v[1];
        if (!numbers(operands, v)) return false;
        target = v[0];
        return true;
    }

    // Saves past state_depth are only counted. Each later Q uses up one count before it touches
    // the stack, so q/Q pairs stay matched without the stack growing.
    void save() {
        if (saved_.size() < limits_.state_depth) {
            saved_.push_back(gs_);
        } else {
            ++unsaved_;
        }
    }

    // A Q with nothing saved and nothing counted is ignored.
    void restore() {
        if (unsaved_ > 0) {
            --unsaved_;
        } else if (!saved_.empty()) {
            gs_ = saved_.back();
            saved_.pop_back();
        }
    }

    // Td and everything built on it: a new line start, which the sink hears of.
    void move(double tx, double ty) {
        // The translation is applied in the line matrix's own space, and then the text matrix
        // restarts from the new line start.
        tlm_.pre_translate(tx, ty);
        tm_ = tlm_;
        sink_->end_line();
    }

    void select_font(std::span<const Operand> operands) {
        if (operands.size() < 2) return;
        const Operand& name = operands[operands.size() - 2];
        const Operand& size = operands.back();
        if (name.kind != Operand::Kind::Name || size.kind != Operand::Kind::Number) return;
        // The name is looked up in the current resources' /Font dictionary. The cache gives the
        // fallback font for any lookup result that isn't a dictionary. The stored pointer stays
        // valid for the walk because the cache owns each font.
        gs_.text.font = &fonts_.get(dict_key(dict_key(resources_, "/Font"), name.bytes));
        gs_.text.font_size = size.number;
    }

    void show_array(const Operand& array) {
        const TextParams& text = gs_.text;
        for (const auto& item : array.items) {
            if (item.is_string) {
                show(item.bytes);
            } else {
                // A number moves the next glyph left by number/1000 of the font size, scaled
                // horizontally: -250 at size 12 and scale 1 moves it 3 units right.
                tm_.pre_translate(-item.number / 1000 * text.font_size * text.horizontal_scale, 0);
            }
        }
    }

    void show(std::string_view bytes) {
        // Each call starts a new word at the sink, once per Tj and once per string in a TJ array.
        sink_->begin_word();
        const TextParams& text = gs_.text;
        Font& font = text.font ? *text.font : fonts_.fallback();
        // Horizontal scaling and rise are applied before the text matrix.
        Matrix scale{text.horizontal_scale, 0, 0, 1, 0, text.rise};
        DecodedGlyph decoded;
        size_t pos = 0;
        while (pos < bytes.size()) {
            pos = font.next(bytes, pos, decoded);
            // glyphs_ counts over the whole walk, while page_text_ counts only over this page.
            if (++glyphs_ > limits_.glyphs) throw LimitExceeded("the document shows too many glyphs");
            page_text_ += decoded.text.size();
            if (page_text_ > limits_.page_text_bytes) throw LimitExceeded("a page shows too much text");
            // Word spacing applies only to a one-byte code 32, so a two-byte code 32 in a
            // composite font gets character spacing alone.
            double spacing = text.char_spacing + (decoded.length == 1 && decoded.code == 32 ? text.word_spacing : 0);
            // The glyph's matrix is scale × Tm × CTM. decoded.text is handed over here because it
            // stays valid only until the next font.next call.
            sink_->output_char(
                Glyph{scale.times(tm_).times(gs_.ctm), decoded.width, spacing, text.font_size, decoded.text});
            // For example, width 0.5 at size 10, with character spacing 1 and scale 1, moves Tm by
            // 6 units.
            tm_.pre_translate((decoded.width * text.font_size + spacing) * text.horizontal_scale, 0);
        }
    }

    // Do of a Form XObject: its content runs with its own matrix and resources inside a saved
    // state. Image XObjects, forms already being drawn and forms nested too deeply are skipped.
    void draw_form(const std::string& name) {
        auto form = dict_key(dict_key(resources_, "/XObject"), name);
        if (!form.isStream() || name_value(dict_key(form.getDict(), "/Subtype")) != "Form") return;
        QPDFObjGen id = form.getObjGen();
        // A form already on the drawing chain would recurse without end, so it is skipped, as is
        // any form beyond form_depth; skipped forms don't count toward form_draws.
        if (active_forms_.size() >= limits_.form_depth ||
            std::find(active_forms_.begin(), active_forms_.end(), id) != active_forms_.end()) {
            return;
        }
        // form_draws counts every draw over the whole walk, even draws of a form whose content is
        // already decoded.
        if (++form_draws_ > limits_.form_draws) throw LimitExceeded("the document draws too many forms");
        // This reference into forms_ is held across the nested parse, which is possible because
        // std::map doesn't move its elements when nested draws insert new ones.
        const std::string& content = form_content(form, id);
        auto form_resources = dict_key(form.getDict(), "/Resources");

        // The whole outer state is copied, including the save stack and its overflow count, so
        // unbalanced q, Q or text operators inside the form don't carry over to the caller.
        GraphicsState outer_state = gs_;
        std::vector<GraphicsState> outer_saved = saved_;
        size_t outer_unsaved = unsaved_;
        Matrix outer_tm = tm_, outer_tlm = tlm_;
        QPDFObjectHandle outer_resources = resources_;

        // The form's /Matrix goes before the current CTM; without a valid matrix, matrix_of's
        // default is used.
        gs_.ctm = matrix_of(dict_key(form.getDict(), "/Matrix")).times(gs_.ctm);
        // A form without its own resource dictionary keeps using the caller's resources.
        if (form_resources.isDictionary()) resources_ = form_resources;
        active_forms_.push_back(id);
        parse_content(content, *this, tokens_, limits_);
        active_forms_.pop_back();

        gs_ = outer_state;
        saved_ = std::move(outer_saved);
        unsaved_ = outer_unsaved;
        tm_ = outer_tm;
        tlm_ = outer_tlm;
        resources_ = outer_resources;
    }

    // A form drawn many times is decoded once per walk.
    const std::string& form_content(QPDFObjectHandle form, QPDFObjGen id) {
        auto it = forms_.find(id);
        // The stream budget is charged only the first time a form is read.
        if (it == forms_.end()) it = forms_.emplace(id, budget_.read(form)).first;
        return it->second;
    }

    // This is set per page and points at the sink of the current walk_page call.
    TextSink* sink_ = nullptr;
    const PdfLimits& limits_;
    StreamBudget budget_;
    FontCache fonts_;
    // These are the tokens left for the whole walk, shared by page and form content and
    // decremented by parse_content.
    size_t tokens_;
    // Decoded form content, keyed by object id and kept for the walk.
    std::map<QPDFObjGen, std::string> forms_;
    GraphicsState gs_;
    // saved_ holds q states up to state_depth, and unsaved_ counts the q operators beyond that
    // depth.
    std::vector<GraphicsState> saved_;
    size_t unsaved_ = 0;
    // The text matrix and the text line matrix; BT and Tm reset both.
    Matrix tm_, tlm_;
    QPDFObjectHandle resources_;
    // The forms currently being drawn, innermost last, used for the recursion and depth checks.
    std::vector<QPDFObjGen> active_forms_;
    size_t glyphs_ = 0;
    size_t page_text_ = 0;
    size_t form_draws_ = 0;
};

ContentWalk::ContentWalk(QPDF& qpdf, const PdfLimits& limits)
    : qpdf_(qpdf), limits_(limits), walker_(std::make_unique<Walker>(limits)) {}
ContentWalk::~ContentWalk() = default;

Expected<size_t, DecodeError> ContentWalk::page_count() {
    return guarded([&] {
        // check_page_count runs once per walk. If it throws, pages_counted_ stays false and the
        // next call checks again.
        if (!pages_counted_) {
            check_page_count(qpdf_, limits_.pages);
            pages_counted_ = true;
        }
        return qpdf_.getAllPages().size();
    });
}

Expected<bool, DecodeError> ContentWalk::walk_page(size_t index, TextSink& sink) {
    return guarded([&] {
        // Pages are numbered from 1 for the sink. An index past the end makes at() throw
        // std::out_of_range, which guarded turns into an error.
        walker_->page(static_cast<int>(index + 1), qpdf_.getAllPages().at(index), sink);
        return true;
    });
}

}  // namespace kavlo::pdf
