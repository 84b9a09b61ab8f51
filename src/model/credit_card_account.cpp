/*
 * Gives card types their schema text and sorts card transactions by date. `sort_by_txn_date` puts
 * undated transactions before all dated ones.
 */
#include "model/credit_card_account.h"

#include <algorithm>

namespace kavlo {

std::string_view card_type_name(CardType type) {
    switch (type) {
        case CardType::MasterCard: return "MASTER_CARD";
        case CardType::Visa: return "VISA";
        case CardType::Rupay: return "RUPAY";
        case CardType::Others: return "OTHERS";
    }
    return "OTHERS";
}

void sort_by_txn_date(std::vector<CcTransaction>& transactions) {
    std::stable_sort(transactions.begin(), transactions.end(), [](const CcTransaction& a, const CcTransaction& b) {
        // An undated b never follows anything, and an undated a precedes any dated b; two undated
        // entries compare equal and keep their read order.
        if (!b.txn_date) return false;
        if (!a.txn_date) return true;
        return *a.txn_date < *b.txn_date;
    });
}

}  // namespace kavlo
