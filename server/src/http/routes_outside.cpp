// Calls that reach outside services: e-way bill, WhatsApp, e-mail, and
// dictation (which asks the AI provider only when a key is set).

#include <cctype>

#include "http/json_body.hpp"
#include "http/routes.hpp"
#include "platform/clock.hpp"

namespace tavrello::http {
namespace {

// The largest number of statement lines one sharing call carries.
constexpr std::size_t kMostStatementLines = 50000;

// A phone number may come as text or, from some screens, as a number.
std::string phoneFromBody(const nlohmann::json& body, const char* name) {
  const auto it = body.find(name);
  // Only an unsigned whole number is turned into text here, so 9876543210 becomes "9876543210";
  // every other form goes through optionalText, and whatever that yields nothing for ends as an
  // empty string.
  if (it != body.end() && it->is_number_unsigned()) return std::to_string(it->get<std::uint64_t>());
  return JsonFields(body).optionalText(name).value_or("");
}

// The statement body shared by the WhatsApp and e-mail calls; `recipient`
// names the field with the number or the address.
app::StatementShare statementFromBody(const nlohmann::json& body, const char* recipient) {
  const JsonFields fields(body);
  app::StatementShare statement;
  // ledger_id is read only when the field is present, so a statement without it keeps the default
  // ledger_id of StatementShare.
  if (fields.has("ledger_id")) {
    statement.ledger_id = positiveIdFromJson(body["ledger_id"]);
  }
  statement.party_name = fields.optionalText("party_name").value_or("");
  // The recipient goes through phoneFromBody even for the e-mail call, so a numeric value there is
  // accepted as text too.
  statement.recipient = phoneFromBody(body, recipient);
  // A missing amount counts as zero and a missing balance_type as "Dr".
  statement.closing_paise = fields.optionalAmount("amount").value_or(domain::Paise{0});
  statement.balance_type = fields.optionalText("balance_type").value_or("Dr");
  statement.from_date = fields.optionalText("from_date").value_or("");
  statement.to_date = fields.optionalText("to_date").value_or("");
  // A null list is treated like an absent one; a non-list value or one longer than
  // kMostStatementLines (50001 lines, say) is refused with 400 before it is copied.
  if (const auto entries = body.find("entries"); entries != body.end() && !entries->is_null()) {
    if (!entries->is_array()) throw ApiError(400, "The statement lines (entries) must be a list.");
    if (entries->size() > kMostStatementLines) throw ApiError(400, "The statement has too many lines to send.");
    statement.entries = *entries;
  }
  // Whether the lines came from the body or not, a statement with no lines is refused here, so
  // neither sharing service is ever called with an empty statement.
  if (statement.entries.empty()) throw ApiError(400, "No transactions found to send.");
  return statement;
}

// "15 km" and 15 both read as 15; anything else is refused.
std::int64_t distanceFromBody(const nlohmann::json& body) {
  const auto it = body.find("distance");
  // A number must be whole and between 0 and one million: 15.0 gives 15, while 15.5 or -3 skips
  // the text branch and is refused below.
  if (it != body.end() && it->is_number()) {
    const double km = it->get<double>();
    if (km >= 0 && km <= 1e6 && km == static_cast<double>(static_cast<std::int64_t>(km))) {
      return static_cast<std::int64_t>(km);
    }
  }
  if (it != body.end() && it->is_string()) {
    const auto& text = it->get_ref<const std::string&>();
    std::int64_t km = 0;
    std::size_t digits = 0;
    // At most seven leading digits are read, so "12345678" leaves "8" in the rest and is refused;
    // a leading space gives zero digits and is refused too.
    while (digits < text.size() && digits < 7 && std::isdigit(static_cast<unsigned char>(text[digits]))) {
      km = km * 10 + (text[digits] - '0');
      ++digits;
    }
    const auto rest = text.substr(digits);
    // Only nothing, "km" or " km" may follow the digits; "15 KM" or "15 kms" is refused.
    if (digits > 0 && (rest.empty() || rest == " km" || rest == "km")) return km;
  }
  throw ApiError(400, "Enter the distance in whole kilometres.");
}

}  // namespace

// Each handler captures services by reference, so the Services object must outlive the returned
// routes.
std::vector<Route> outsideServiceRoutes(app::Services& services) {
  return {
      {"POST", "/api/smart/send-email-statement", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         const auto statement = statementFromBody(request.body(), "email");
         return ok(nlohmann::json::object(), services.statement_mail.send(*request.companyId(), statement));
       }},
      {"POST", "/api/smart/send-whatsapp-statement", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         const auto statement = statementFromBody(request.body(), "phone");
         return ok(nlohmann::json::object(), services.whatsapp.sendStatement(*request.companyId(), statement));
       }},
      {"POST", "/api/smart/send-invoice-wa", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         const JsonFields fields(request.body());
         app::InvoiceShare invoice;
         invoice.party_name = fields.optionalText("party_name").value_or("");
         invoice.phone = phoneFromBody(request.body(), "phone");
         invoice.vch_no = fields.optionalText("vch_no").value_or("");
         invoice.vch_type = fields.optionalText("vch_type").value_or("");
         invoice.grand_total = fields.optionalAmount("grand_total").value_or(domain::Paise{0});
         // The PDF arrives as base64 text in base64_pdf and is passed on unchanged as the
         // invoice's picture.
         invoice.picture = fields.optionalText("base64_pdf").value_or("");
         return ok(nlohmann::json::object(), services.whatsapp.sendInvoice(*request.companyId(), invoice));
       }},
      {"POST", "/api/ewaybill/distance", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         const JsonFields fields(request.body());
         // Missing pins are passed on as empty strings, and the distance is returned both as the
         // data and as a top-level key.
         const int km = services.eway.distanceKm(*request.companyId(), fields.optionalText("from_pin").value_or(""),
                                                 fields.optionalText("to_pin").value_or(""));
         return ok({{"distance", km}}, "Distance from the e-way bill portal.", {{"distance", km}});
       }},
      {"POST", "/api/ewaybill/generate", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         const JsonFields fields(request.body());
         // The bill is dated with the server's local date, not one from the body, and carries the
         // user of the session behind the token.
         const auto generated = services.eway.generate(
             *request.companyId(), fields.optionalText("invoice_no").value_or(""), distanceFromBody(request.body()),
             fields.optionalText("vehicle_no").value_or(""), platform::localDateToday(),
             request.session()->user);
         const nlohmann::json answer = {
             {"ewb_no", generated.ewb_no}, {"ewb_date", generated.ewb_date}, {"valid_upto", generated.valid_upto}};
         return ok(answer, "E-Way Bill generated.", answer);
       }},
      {"POST", "/api/smart/voice-entry", CompanyFrom::BodyOrToken, Access::Token, BodyKind::Json,
       [&services](const RequestContext& request) {
         const JsonFields fields(request.body());
         const auto draft = services.voice_entry.parse(*request.companyId(), fields.optionalText("text").value_or(""),
                                                       fields.optionalText("apiKey").value_or(""));
         // The message follows draft["source"]: only "ai" gives the provider message, and any
         // other value, or none, gives the rules message.
         return ok(draft, draft["source"] == "ai" ? "Understood with the AI provider." : "Understood by the rules.",
                   {{"parsedData", draft}});
       }},
  };
}

}  // namespace tavrello::http
