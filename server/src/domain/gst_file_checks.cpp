/*
 * Finds what in a period's documents the portal would refuse in a return file, and words each
 * finding for the user. fileContentsOf turns a return type into flags for the parts of the file
 * that are checked. returnFileProblems walks the documents with those flags, testing outward
 * numbers through invoiceNumberProblem and each non-empty line bound for an HSN summary through
 * hsnCodeProblem. describeProblem turns each FileProblem into one sentence.
 */
#include "domain/gst_file_checks.hpp"

#include "domain/gst_codes.hpp"
#include "domain/gst_returns_json.hpp"

namespace tavrello::domain::gst {

FileContents fileContentsOf(std::string_view return_type) {
  if (return_type == "GSTR1") return {.numbers = true, .outward_hsn = true, .inward_hsn = false};
  if (return_type == "IFF") return {.numbers = true, .outward_hsn = false, .inward_hsn = false};
  if (return_type == "GSTR9") return {.numbers = false, .outward_hsn = true, .inward_hsn = true};
  // Any return type not named above gets every flag false, so returnFileProblems reports nothing
  // for it.
  return {};
}

std::vector<FileProblem> returnFileProblems(const std::vector<ReturnDocument>& documents, const FileContents& contents,
                                            int min_hsn_digits) {
  std::vector<FileProblem> problems;
  for (const auto& document : documents) {
    const bool outward = isOutwardBase(document.base_type);
    // The number check runs before the cancelled test below, so cancelled outward documents are
    // checked too.
    if (outward && contents.numbers) {
      if (const auto problem = invoiceNumberProblem(document.vch_no)) {
        problems.push_back({document.type_name, document.vch_no, document.date, 0, "", "the number " + *problem});
      }
    }
    // && binds tighter than ?:, so outward documents follow outward_hsn, and any other document
    // counts only when inward_hsn is set and its base is on the purchase side. A base type of
    // neither side never reaches the HSN check.
    const bool in_hsn = outward ? contents.outward_hsn : contents.inward_hsn && isInwardBase(document.base_type);
    if (document.cancelled || !in_hsn) continue;
    for (std::size_t i = 0; i < document.lines.size(); ++i) {
      const auto& line = document.lines[i];
      // Empty lines are skipped here as summarise skips them, so only lines that would make an HSN
      // row are reported.
      if (isEmptyLine(line)) continue;
      if (const auto problem = hsnCodeProblem(line.hsn_code, min_hsn_digits)) {
        // The line number is the 1-based position in document.lines, with skipped empty lines
        // still counted.
        problems.push_back({document.type_name, document.vch_no, document.date, static_cast<int>(i + 1), line.name,
                            "the HSN/SAC code " + *problem});
      }
    }
  }
  return problems;
}

std::string describeProblem(const FileProblem& problem) {
  std::string text = problem.type_name + " " + problem.vch_no + " of " + portalDate(problem.date);
  // A line_no of 0 marks a problem with the document itself, so no line part is written.
  if (problem.line_no > 0) text += ", line " + std::to_string(problem.line_no) + " (" + problem.line_name + ")";
  return text + ": " + problem.problem;
}

}  // namespace tavrello::domain::gst
