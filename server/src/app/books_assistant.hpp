#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "app/daybook_service.hpp"
#include "app/gst_returns_service.hpp"
#include "app/ledger_statement_service.hpp"
#include "app/outstanding_service.hpp"
#include "app/restock_planner.hpp"
#include "app/session.hpp"
#include "app/stock_service.hpp"
#include "domain/books_question.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// The reports a question is answered from: the very services the report
// screens call, so an answer never disagrees with the screen it names.
struct AssistantReports {
  const DaybookService& daybook;
  const LedgerStatementService& ledger_statement;
  const GstReturnsService& gst_returns;
  const StockService& stock;
  const OutstandingService& outstanding;
  const RestockPlanner& restock;
};

// Answers questions about one company's books by rules, offline: the
// question's intent and names are read (domain/books_question.hpp), party
// and item names are matched as dictation matches them, and the figure
// comes from the report the question names.
class BooksAssistant {
 public:
  BooksAssistant(store::CompanyDatabases& databases, AssistantReports reports)
      : databases_(databases), reports_(reports) {}

  // {intent, answer, understood, figures}: `answer` is the text for the
  // chat; `figures` the numbers it states (rupees), for checking. A
  // question whose report the session may not open gets a refusal in the
  // answer and no figure.
  nlohmann::json ask(std::int64_t company_id, const Session& session, const std::string& question,
                     const domain::Date& today) const;

 private:
  nlohmann::json sales(std::int64_t company_id, const domain::BooksQuestion& question, const domain::Date& today) const;
  nlohmann::json partyBalance(std::int64_t company_id, const domain::BooksQuestion& question,
                              const std::string& text, const domain::Date& today) const;
  nlohmann::json gstPayable(std::int64_t company_id, const domain::BooksQuestion& question,
                            const domain::Date& today) const;
  nlohmann::json itemStock(std::int64_t company_id, const domain::BooksQuestion& question,
                           const domain::Date& today) const;
  nlohmann::json lowStock(std::int64_t company_id, const domain::Date& today) const;
  nlohmann::json topCustomers(std::int64_t company_id, const domain::BooksQuestion& question,
                              const domain::Date& today) const;
  nlohmann::json overdueBills(std::int64_t company_id, const domain::Date& today) const;

  store::CompanyDatabases& databases_;
  AssistantReports reports_;
};

// The answer to a question the rules do not understand, with examples.
std::string notUnderstoodAnswer();

}  // namespace tavrello::app
