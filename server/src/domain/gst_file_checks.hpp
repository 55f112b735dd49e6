#pragma once

// What in a period's documents would make the portal refuse a return file
// built from them: HSN summary lines without a valid HSN/SAC code, and
// outward documents whose numbers are not in the form of a tax invoice
// number. Documents saved before these rules were enforced may carry
// either; the file is refused with the list to correct rather than written
// for the portal to refuse.

#include <string>
#include <string_view>
#include <vector>

#include "domain/gst_returns.hpp"

namespace tavrello::domain::gst {

struct FileProblem {
  std::string type_name;  // the document's voucher type
  std::string vch_no;
  std::string date;       // YYYY-MM-DD
  int line_no = 0;        // 1-based; 0 for the document itself
  std::string line_name;  // the item or ledger of the line
  std::string problem;    // "the HSN/SAC code is missing"
};

// What a file carries that the portal checks: invoice and note numbers
// (GSTR-1, IFF), the HSN summary of outward supplies (GSTR-1, GSTR-9) and of
// inward supplies (GSTR-9).
struct FileContents {
  bool numbers = false;
  bool outward_hsn = false;
  bool inward_hsn = false;
};
FileContents fileContentsOf(std::string_view return_type);

// The documents' lines that would go into the file's HSN summary without a
// valid HSN/SAC code, and the outward documents (cancelled ones too, which
// the documents-issued table names) whose numbers the portal does not take.
std::vector<FileProblem> returnFileProblems(const std::vector<ReturnDocument>& documents, const FileContents& contents,
                                            int min_hsn_digits);

// "Sales S 1 of 05-08-2024, line 2 (Packing Charges): the HSN/SAC code is missing".
std::string describeProblem(const FileProblem& problem);

}  // namespace tavrello::domain::gst
