/*
 * Tokenizes a content stream and hands each operator its operands. A fast plain tokenizer handles
 * the tokens it recognizes, and qpdf's tokenizer reads any token it declines; both feed one
 * OperandReader, which buffers operands until a word arrives and then calls the handler. Every
 * token spends one unit of the shared budget, and PdfLimits caps operands and array items. After
 * an ID operator, the inline image data up to EI is skipped before scanning resumes.
 */
#include "decode/pdf/content_parser.h"

#include <charconv>
#include <memory>

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include "decode/pdf/limits.h"
#include "decode/pdf/plain_tokens.h"

namespace kavlo::pdf {

namespace {

double read_number(std::string_view digits) {
    // from_chars does not accept a leading plus, so it is removed. Text that does not parse reads
    // as 0.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Any other character is treated as an upper-case hex letter.
    return c - 'A' + 10;
}

// Gathers operands, token by token, and hands them over with their operator. Dictionaries are
// skipped whole; arrays keep their numbers and strings.
class OperandReader {
public:
    OperandReader(OperatorHandler& handler, const PdfLimits& limits) : handler_(handler), limits_(limits) {}

    // Each returns false for the ID operator, after which the caller skips the image data.
    bool take(const QPDFTokenizer::Token& token) {
        using T = QPDFTokenizer;
        switch (token.getType()) {
            case T::tt_dict_open: dict_open(); return true;
            case T::tt_dict_close: dict_close(); return true;
            case T::tt_array_open: array_open(); return true;
            case T::tt_array_close: array_close(); return true;
            case T::tt_integer:
            case T::tt_real: number(token.getValue()); return true;
            case T::tt_string: string(token.getValue()); return true;
            case T::tt_name: name(token.getValue()); return true;
            case T::tt_bool:
            case T::tt_null: other(); return true;
            case T::tt_word: return word(token.getValue());
            default: return true;
        }
    }

    bool take(const PlainToken& token) {
        using K = PlainToken::Kind;
        switch (token.kind) {
            case K::DictOpen: dict_open(); return true;
            case K::DictClose: dict_close(); return true;
            case K::ArrayOpen: array_open(); return true;
            case K::ArrayClose: array_close(); return true;
            case K::Integer:
            case K::Real: number(token.text); return true;
            case K::String: string(token.text); return true;
            case K::HexString: hex_string(token.text); return true;
            case K::Name: name(token.text); return true;
            case K::True:
            case K::False:
            case K::Null: other(); return true;
            case K::Word: return word(token.text);
        }
        return true;
    }

private:
    void dict_open() { ++dict_depth_; }
    void dict_close() {
        // A whole dictionary becomes one Other operand once its outermost >> closes. Its contents
        // are never kept.
        if (dict_depth_ > 0 && --dict_depth_ == 0) push(Operand::Kind::Other);
    }
    void array_open() {
        // Only the outermost array collects items. Nested arrays add depth but keep nothing.
        if (dict_depth_ == 0 && array_depth_++ == 0) array_.items.clear();
    }
    void array_close() {
        if (dict_depth_ == 0 && array_depth_ > 0 && --array_depth_ == 0) push_array();
    }

    void number(std::string_view text) {
        if (dict_depth_ > 0) return;
        if (array_depth_ == 1) {
            // Only numbers and strings directly in the outermost array are kept, as in the TJ
            // array [(A) -120 (B)].
            add_item({false, read_number(text), {}});
        } else if (Operand* operand = array_depth_ == 0 ? push(Operand::Kind::Number) : nullptr) {
            operand->number = read_number(text);
        }
    }

    void string(std::string_view bytes) {
        if (dict_depth_ > 0) return;
        if (array_depth_ == 1) {
            add_item({true, 0, std::string(bytes)});
        } else if (Operand* operand = array_depth_ == 0 ? push(Operand::Kind::String) : nullptr) {
            operand->bytes = bytes;
        }
    }

    void hex_string(std::string_view digits) {
        hex_bytes_.clear();
        // Digits are read in pairs, and an odd trailing digit is dropped, so <414> gives "A".
        for (size_t i = 0; i + 1 < digits.size(); i += 2)
            hex_bytes_ += static_cast<char>(hex_value(digits[i]) * 16 + hex_value(digits[i + 1]));
        // The decoded bytes then go the same way as a literal string. hex_bytes_ is reused across
        // calls.
        string(hex_bytes_);
    }

    void name(std::string_view text) {
        if (dict_depth_ > 0) return;
        // Names inside arrays are dropped.
        if (Operand* operand = array_depth_ == 0 ? push(Operand::Kind::Name) : nullptr) operand->bytes = text;
    }

    void other() {
        if (dict_depth_ == 0 && array_depth_ == 0) push(Operand::Kind::Other);
    }

    bool word(std::string_view op) {
        if (dict_depth_ > 0) return true;
        if (array_depth_ > 0) {  // an operator inside an unclosed array ends the array
            array_depth_ = 0;
            push_array();
        }
        if (op == "ID") {
            // The operands gathered before ID are the image's dictionary entries, and they are
            // dropped.
            count_ = 0;
            return false;
        }
        // The handler sees only the first count_ operands. The span points into operands_, so it
        // is valid only during the call.
        handler_.on_operator(op, std::span<const Operand>(operands_.data(), count_));
        count_ = 0;
        return true;
    }

    // The next operand, of the given kind, or nothing past the bound. Operands are kept from one
    // operator to the next so that their buffers are reused.
    Operand* push(Operand::Kind kind) {
        // Operands past limits_.operands are dropped, but the operator still arrives with the
        // first ones.
        if (count_ >= limits_.operands) return nullptr;
        // The vector grows only to the largest count seen, and its operands are reset in place.
        if (count_ == operands_.size()) operands_.emplace_back();
        Operand& operand = operands_[count_++];
        operand.kind = kind;
        operand.number = 0;
        operand.bytes.clear();
        operand.items.clear();
        return &operand;
    }

    void push_array() {
        // The swap hands over the collected items and leaves array_ with the old operand's
        // storage, which the next outermost [ clears.
        if (Operand* operand = push(Operand::Kind::Array)) std::swap(operand->items, array_.items);
    }

    void add_item(ArrayItem item) {
        // Items past the bound are dropped.
        if (array_.items.size() < limits_.array_items) array_.items.push_back(std::move(item));
    }

    OperatorHandler& handler_;
    const PdfLimits& limits_;
    std::vector<Operand> operands_;
    size_t count_ = 0;  // operands waiting for their operator
    Operand array_;
    std::string hex_bytes_;
    int array_depth_ = 0;
    int dict_depth_ = 0;
};

void take_budget(size_t& token_budget) {
    // Throws once the budget is spent. The count is passed by reference, so it carries across
    // every stream parsed with the same budget.
    if (token_budget == 0) throw LimitExceeded("the document's content has too many tokens");
    --token_budget;
}

}  // namespace

void parse_content(std::string_view data, OperatorHandler& handler, size_t& token_budget, const PdfLimits& limits) {
    static const std::string kContext = "content stream";
    // The const_cast only satisfies Buffer's constructor, and false tells BufferInputSource not to
    // take ownership of the buffer.
    Buffer buffer(reinterpret_cast<unsigned char*>(const_cast<char*>(data.data())), data.size());
    auto input = std::make_shared<BufferInputSource>(kContext, &buffer, false);
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    OperandReader reader(handler, limits);
    size_t pos = 0;
    while (true) {
        pos = skip_plain_space(data, pos);
        if (pos >= data.size()) break;
        bool operand_or_operator = true;
        // The plain tokenizer is tried first. When it returns nothing, qpdf reads the token from
        // the same position.
        if (std::optional<PlainToken> plain = plain_token(data, pos)) {
            take_budget(token_budget);
            pos = plain->end;
            operand_or_operator = reader.take(*plain);
        } else {
            // pos is the one position both tokenizers share, so qpdf's input is moved to it before
            // each read.
            input->seek(static_cast<qpdf_offset_t>(pos), SEEK_SET);
            auto token = tokenizer.readToken(input, kContext, true);
            if (token.getType() == QPDFTokenizer::tt_eof) break;
            take_budget(token_budget);
            const auto after = static_cast<size_t>(input->tell());
            pos = after > pos ? after : pos + 1;  // never stall on bad bytes
            operand_or_operator = reader.take(token);
        }
        // take returns false only after ID.
        if (operand_or_operator) continue;
        // Inline image: one white-space byte after ID, then raw data up to EI.
        input->seek(static_cast<qpdf_offset_t>(pos), SEEK_SET);
        char space;
        // The single white-space byte after ID is consumed so that it is not taken as image data.
        input->read(&space, 1);
        // expectInlineImage makes the next readToken take the data up to EI. Scanning then resumes
        // where qpdf stopped.
        tokenizer.expectInlineImage(input);
        tokenizer.readToken(input, kContext, true);
        pos = static_cast<size_t>(input->tell());
    }
}

}  // namespace kavlo::pdf
