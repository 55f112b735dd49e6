#pragma once

#include <cstdint>
#include <optional>

#include "app/settings_service.hpp"
#include "platform/mail_client.hpp"

namespace tavrello::app {

// The company's mail account from its settings (smtp_user, smtp_pass,
// smtp_host, smtp_port). Absent when the address or the password is not
// set; UserError Invalid when what is set cannot be used. Port 465 speaks
// TLS from the start, any other STARTTLS; `plain_smtp_for_tests` (the API
// tests' local mail server) speaks plain SMTP.
std::optional<platform::MailAccount> companyMailAccount(SettingsService& settings, std::int64_t company_id,
                                                        bool plain_smtp_for_tests);

}  // namespace tavrello::app
