// State Bank of India's account statement as Excel saves the downloaded statement: a head of
// "Label   :" cells with their values beside them, then the transaction table oldest first under
// "Txn Date | Value Date | Description | Ref No./Cheque No. | Debit | Credit | Balance". Copies
// of the table alone (no head) occur too and are read the same way.
#pragma once

#include "formats/reader.h"

namespace kavlo::bank_accounts::sbi {

ProbeAnswer probe_workbook(Decoded& decoded);
Result<Parsed> parse_workbook(Decoded& decoded);

}  // namespace kavlo::bank_accounts::sbi
