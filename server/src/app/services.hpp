/*
 * Builds every service of the server once, as members of Services, handing each the stores and
 * other services it uses. C++ constructs members in the order they are declared, not the order of
 * the initializer list. So a member passed to another must be declared above it; moving a
 * declaration below one of its users would hand that user an object not yet built. Most services
 * take only the company databases; the others are noted at their declarations.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/accounting_voucher_service.hpp"
#include "app/b2b_inbox.hpp"
#include "app/backup_service.hpp"
#include "app/books_assistant.hpp"
#include "app/bug_reports.hpp"
#include "app/bill_scanner.hpp"
#include "app/bom_service.hpp"
#include "app/books_service.hpp"
#include "app/business_alerts.hpp"
#include "app/catalogue_service.hpp"
#include "app/comparative_mis_service.hpp"
#include "app/company_access.hpp"
#include "app/company_directory.hpp"
#include "app/company_service.hpp"
#include "app/dashboard_service.hpp"
#include "app/data_path_service.hpp"
#include "app/invoice_service.hpp"
#include "app/item_sales_service.hpp"
#include "app/daybook_service.hpp"
#include "app/hub_service.hpp"
#include "app/ledger_statement_service.hpp"
#include "app/cash_bank_service.hpp"
#include "app/group_statement_service.hpp"
#include "app/outstanding_service.hpp"
#include "app/msme_overdue_service.hpp"
#include "app/provisional_service.hpp"
#include "app/tax_at_source_service.hpp"
#include "app/restock_planner.hpp"
#include "app/price_list_service.hpp"
#include "app/production_service.hpp"
#include "app/final_accounts_service.hpp"
#include "app/gst_returns_service.hpp"
#include "app/masters_service.hpp"
#include "app/session_tokens.hpp"
#include "app/settings_service.hpp"
#include "app/scheduled_backups.hpp"
#include "app/smart_service.hpp"
#include "app/statement_scanner.hpp"
#include "app/stock_service.hpp"
#include "app/stock_analysis_service.hpp"
#include "app/stock_voucher_service.hpp"
#include "app/support_service.hpp"
#include "app/trade_document_service.hpp"
#include "app/user_service.hpp"
#include "app/voucher_service.hpp"
#include "app/eway_service.hpp"
#include "app/statement_mail.hpp"
#include "app/voice_entry.hpp"
#include "app/whatsapp_service.hpp"
#include "platform/clock.hpp"
#include "platform/installation.hpp"
#include "store/company_database.hpp"

namespace tavrello::app {

// Where the server runs: its data folder, and for the data path calls the
// default data folder (where a chosen path is remembered) and the home.
struct ServicePlaces {
  // The server's data folder, passed to the stores, backups and other services that keep files.
  std::filesystem::path data_dir;
  // Both optional places are forwarded to DataPathService as given, absent or not.
  std::optional<std::filesystem::path> default_data_dir;
  std::optional<std::filesystem::path> home;
};

// Everything the request handlers work with, built once at start.
struct Services {
  std::filesystem::path data_dir;
  // Moved out of the installation. It is declared before settings, which is built with it.
  platform::Bytes secrets_key;  // encrypts stored secrets; never leaves the process
  // Built from the installation's token key; users receives it.
  SessionTokens tokens;
  // Declared ahead of every service that is built with it.
  store::CompanyDatabases databases;
  // Held as a pointer to the CompanyAccessPolicy base, built here as a SameNamedUserPolicy over
  // the databases.
  std::unique_ptr<CompanyAccessPolicy> company_access;
  CompanyDirectory companies;
  SettingsService settings;
  CompanyService company;
  UserService users;
  DataPathService data_path;
  BackupService backups;
  // Needs backups and data_path built above it. It receives the start time, so the first timed run
  // falls one period after the server starts.
  ScheduledBackups scheduled_backups;
  // Built with scheduled_backups, so it must stay below it.
  SupportService support;
  CatalogueService catalogue;
  MastersService masters;
  BooksService books;
  AccountingVoucherService accounting;
  FinalAccountsService final_accounts;
  StockService stock;
  SmartService smart;
  VoucherService vouchers;
  // Built with books.
  InvoiceService invoices;
  // Suppliers' e-invoices waiting to be posted as purchases.
  B2bInbox inbox;
  TradeDocumentService trade_documents;
  // Built with books, like accounting.
  StockVoucherService stock_vouchers;
  HubService hubs;
  BomService boms;
  ProductionService production;
  PriceListService price_lists;
  DashboardService dashboard;
  DaybookService daybook;
  LedgerStatementService ledger_statement;
  CashBankService cash_bank;
  GstReturnsService gst_returns;
  OutstandingService outstanding;
  GroupStatementService group_statement;
  // The statutory registers.
  MsmeOverdueService msme_overdue;
  TaxAtSourceService tax_at_source;
  ProvisionalService provisional;
  // Stock aging, batch expiry and the store register; the item-wise sales
  // register (its corrections alter invoices); the comparative MIS.
  StockAnalysisService stock_analysis;
  // Built with invoices, whose documents its corrections alter.
  ItemSalesService item_sales;
  ComparativeMisService mis;
  BusinessAlerts alerts;
  // The floating tools: the books assistant, restock prediction, bug reports.
  RestockPlanner restock;
  // Handed daybook, ledger_statement, gst_returns, stock, outstanding and restock, so it must come
  // after all of them.
  BooksAssistant assistant;
  // Bug reports and statement mail both get the flag from plainSmtpRequestedForTests().
  BugReports bug_reports;
  // Outside services: mail, WhatsApp, e-way bill portal, dictation.
  StatementMail statement_mail;
  WhatsAppService whatsapp;
  // Built with settings, company and databases.
  EwayService eway;
  VoiceEntry voice_entry;
  // Bills and bank statements read from paper, offline.
  BillScanner bill_scanner;
  // Built with accounting, declared well above.
  StatementScanner statement_scanner;

  // The installation is taken by value, so its two keys can be moved out into secrets_key and
  // tokens.
  Services(const ServicePlaces& places, platform::Installation installation)
      : data_dir(places.data_dir),
        secrets_key(std::move(installation.secrets_key)),
        tokens(std::move(installation.token_key)),
        databases(places.data_dir),
        company_access(std::make_unique<SameNamedUserPolicy>(databases)),
        companies(places.data_dir),
        settings(databases, secrets_key),
        company(places.data_dir, databases, settings),
        users(databases, tokens),
        data_path(places.data_dir, places.default_data_dir, places.home),
        backups(places.data_dir, databases),
        scheduled_backups(backups, data_path, platform::unixSecondsNow()),
        support(databases, scheduled_backups),
        catalogue(databases),
        masters(databases),
        books(databases),
        accounting(databases, books),
        final_accounts(databases),
        stock(databases),
        vouchers(databases),
        invoices(databases, books),
        inbox(places.data_dir, databases, company, settings, invoices),
        trade_documents(databases),
        stock_vouchers(databases, books),
        hubs(databases),
        boms(databases),
        production(databases),
        price_lists(databases),
        dashboard(databases),
        daybook(databases),
        ledger_statement(databases),
        cash_bank(databases),
        gst_returns(databases),
        outstanding(databases),
        group_statement(databases),
        msme_overdue(databases),
        tax_at_source(databases),
        provisional(databases),
        stock_analysis(databases),
        item_sales(databases, invoices),
        mis(databases),
        alerts(databases),
        restock(databases, stock, trade_documents),
        assistant(databases, {daybook, ledger_statement, gst_returns, stock, outstanding, restock}),
        bug_reports(places.data_dir, settings, plainSmtpRequestedForTests()),
        statement_mail(settings, company, plainSmtpRequestedForTests()),
        whatsapp(settings, company),
        eway(settings, company, databases),
        voice_entry(settings, masters),
        bill_scanner(databases, invoices),
        statement_scanner(databases, accounting) {}
};

}  // namespace tavrello::app
