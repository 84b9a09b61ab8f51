#include "decode/pdf/content_parser.h"

#include <charconv>
#include <memory>

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include "decode/pdf/limits.h"

namespace kavlo::pdf {

namespace {

double read_number(const std::string& text) {
    std::string_view digits = text;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

class OperandReader {
public:
    OperandReader(OperatorHandler& handler, const PdfLimits& limits) : handler_(handler), limits_(limits) {}

    // Returns false for the ID operator, after which the caller skips the image data.
    bool take(const QPDFTokenizer::Token& token) {
        using T = QPDFTokenizer;
        switch (token.getType()) {
            case T::tt_dict_open:
                ++dict_depth_;
                return true;
            case T::tt_dict_close:
                if (dict_depth_ > 0 && --dict_depth_ == 0) push(Operand{});
                return true;
            default:
                break;
        }
        if (dict_depth_ > 0) return true;
        switch (token.getType()) {
            case T::tt_array_open:
                if (array_depth_++ == 0) array_ = Operand{Operand::Kind::Array, 0, {}, {}};
                return true;
            case T::tt_array_close:
                if (array_depth_ > 0 && --array_depth_ == 0) push(std::move(array_));
                return true;
            case T::tt_integer:
            case T::tt_real:
                if (array_depth_ == 1) {
                    add_item({false, read_number(token.getValue()), {}});
                } else if (array_depth_ == 0) {
                    push(Operand{Operand::Kind::Number, read_number(token.getValue()), {}, {}});
                }
                return true;
            case T::tt_string:
                if (array_depth_ == 1) {
                    add_item({true, 0, token.getValue()});
                } else if (array_depth_ == 0) {
                    push(Operand{Operand::Kind::String, 0, token.getValue(), {}});
                }
                return true;
            case T::tt_name:
                if (array_depth_ == 0) push(Operand{Operand::Kind::Name, 0, token.getValue(), {}});
                return true;
            case T::tt_bool:
            case T::tt_null:
                if (array_depth_ == 0) push(Operand{});
                return true;
            case T::tt_word:
                return operator_word(token.getValue());
            default:
                return true;
        }
    }

private:
    bool operator_word(const std::string& op) {
        if (array_depth_ > 0) {  // an operator inside an unclosed array ends the array
            array_depth_ = 0;
            push(std::move(array_));
        }
        if (op == "ID") {
            operands_.clear();
            return false;
        }
        handler_.on_operator(op, operands_);
        operands_.clear();
        return true;
    }

    void push(Operand operand) {
        if (operands_.size() < limits_.operands) operands_.push_back(std::move(operand));
    }

    void add_item(ArrayItem item) {
        if (array_.items.size() < limits_.array_items) array_.items.push_back(std::move(item));
    }

    OperatorHandler& handler_;
    const PdfLimits& limits_;
    std::vector<Operand> operands_;
    Operand array_;
    int array_depth_ = 0;
    int dict_depth_ = 0;
};

}  // namespace

void parse_content(std::string_view data, OperatorHandler& handler, size_t& token_budget, const PdfLimits& limits) {
    Buffer buffer(reinterpret_cast<unsigned char*>(const_cast<char*>(data.data())), data.size());
    auto input = std::make_shared<BufferInputSource>("content stream", &buffer, false);
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    OperandReader reader(handler, limits);
    while (true) {
        qpdf_offset_t before = input->tell();
        auto token = tokenizer.readToken(input, "content stream", true);
        if (token.getType() == QPDFTokenizer::tt_eof) break;
        if (token_budget == 0) throw LimitExceeded("the document's content has too many tokens");
        --token_budget;
        if (input->tell() <= before) input->seek(before + 1, SEEK_SET);  // never stall on bad bytes
        if (reader.take(token)) continue;
        // Inline image: one white-space byte after ID, then raw data up to EI.
        char space;
        input->read(&space, 1);
        tokenizer.expectInlineImage(input);
        tokenizer.readToken(input, "content stream", true);
    }
}

}  // namespace kavlo::pdf
