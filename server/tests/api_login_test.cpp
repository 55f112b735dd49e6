// Login, throttling, recovery with the PIN, the token rule across companies
// and the Admin's user list, through the real server.

#include "api_support.hpp"

using namespace api_test;
using nlohmann::json;

// Adds nothing to ApiTest; it only groups these tests under the name Login.
class Login : public ApiTest {};

// Logs in as Admin with the user name in capitals, then shows that the token alone opens
// /api/session for the same user, company and role.
TEST_F(Login, GoodLoginAnswersTokenRoleAndPermissions) {
  createCompany("Sharma Traders", "Asha");
  const auto result = login(1, "ASHA", "secret-1");  // user names ignore case
  const json body = envelopeOf(result);
  ASSERT_EQ(result->status, 200) << result->body;
  EXPECT_EQ(body["success"], true);
  EXPECT_EQ(body["role"], "Admin");
  EXPECT_EQ(body["permissions"]["canDelete"], true);
  EXPECT_TRUE(body["permissions"]["screens"].is_array());
  // The session gives back the stored spelling "Asha", not the "ASHA" typed at login, so the token
  // is tied to the stored user.
  const auto session = envelopeOf(get("/api/session", bearer(body["token"])));
  EXPECT_EQ(session["data"]["user"], "Asha");
  EXPECT_EQ(session["data"]["company_id"], 1);
  EXPECT_EQ(session["data"]["role"], "Admin");
}

// A wrong password, an unknown user and a missing password all get the same 403 and message, so a
// reply never reveals which user names exist; only a company problem gets its own answer (404 when
// unknown, 400 when absent).
TEST_F(Login, FailuresDoNotTellWhichPartWasWrong) {
  createCompany("Sharma Traders");
  struct Case {
    const char* name;
    std::string body;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"wrong password", R"({"username":"asha","password":"nope","company_id":1})", 403, "Invalid username or password."},
      {"unknown user", R"({"username":"nobody","password":"secret-1","company_id":1})", 403,
       "Invalid username or password."},
      {"no password", R"({"username":"asha","company_id":1})", 403, "Invalid username or password."},
      {"unknown company", R"({"username":"asha","password":"secret-1","company_id":9})", 404,
       "This company was not found."},
      {"no company", R"({"username":"asha","password":"secret-1"})", 400, "company_id is required."},
  };
  for (const auto& c : cases) {
    // Tags any failed expectation below with the case name, so a failure shows which row of the
    // table broke.
    SCOPED_TRACE(c.name);
    const auto result = postJson("/api/login", c.body);
    const json body = envelopeOf(result);
    EXPECT_EQ(result->status, c.status);
    EXPECT_EQ(body["success"], false);
    EXPECT_EQ(body["message"], c.message);
    // No failed login may hand out a token, whatever its status.
    EXPECT_FALSE(body.contains("token"));
  }
}

TEST_F(Login, TenFailuresLockTheUserEvenAcrossARestart) {
  createCompany("Sharma Traders");
  // Ravi is added through the Admin's token so the test can show that the lock belongs to one
  // user, not to the whole company.
  postJson("/api/users", R"({"username":"ravi","password":"pw","role":"Staff"})", bearer(loginToken(1)));
  // Each of the ten wrong passwords still answers 403; the lock shows only from the eleventh
  // attempt on.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(login(1, "Asha", "wrong")->status, 403) << i;

  const auto refused = login(1, "asha", "secret-1");  // the right password, too late
  EXPECT_EQ(refused->status, 429);
  const std::string message = envelopeOf(refused)["message"];
  // rfind with position 0 returns 0 only when the message starts with this text, so any wording
  // after it is allowed.
  EXPECT_EQ(message.rfind("Too many failed attempts for this user. Please try again in 15 minutes.", 0), 0u)
      << message;
  EXPECT_EQ(login(1, "ravi", "pw")->status, 200);  // another user is not affected

  // After startServer the lock must still refuse the right password, so the failure count cannot
  // live only in the server's memory.
  startServer();
  EXPECT_EQ(login(1, "asha", "secret-1")->status, 429);
}

TEST_F(Login, RecoveryNeedsTheRightPinAndClearsTheLock) {
  const auto company = createCompany("Sharma Traders");
  // The PIN handed out when the company is created has six characters.
  ASSERT_EQ(company.pin.size(), 6u);
  const auto reset = [&](const std::string& user, const std::string& pin) {
    return postJson("/api/reset-password", json({{"company_id", 1}, {"username", user}, {"new_password", "fresh-2"},
                                                 {"security_pin", pin}})
                                               .dump());
  };
  // Picks a PIN that differs from the real one: 111111 when the real PIN is 000000, else 000000,
  // so the wrong PIN is never right by chance.
  const std::string wrong_pin = company.pin == "000000" ? "111111" : "000000";
  // A wrong PIN for a real user and the right PIN for an unknown user get the same 403 and
  // message, so neither part is revealed.
  for (const auto& [user, pin] : {std::pair{std::string("asha"), wrong_pin}, std::pair{std::string("nobody"), company.pin}}) {
    const auto refused = reset(user, pin);
    EXPECT_EQ(refused->status, 403);
    EXPECT_EQ(envelopeOf(refused)["message"], "The user name or PIN is not correct.");
  }
  EXPECT_EQ(login(1, "asha", "fresh-2")->status, 403);  // nothing changed

  // Ten wrong passwords lock asha first, to show that a reset with the right PIN works despite the
  // lock.
  for (int i = 0; i < 10; ++i) login(1, "asha", "wrong");
  // "Asha" with a capital matches "asha", since user names ignore case here too.
  const auto done = reset("Asha", company.pin);
  EXPECT_EQ(done->status, 200) << done->body;
  EXPECT_EQ(envelopeOf(done)["success"], true);
  // 403 and not 429 shows that the lock is gone and that the old password no longer opens the
  // account.
  EXPECT_EQ(login(1, "asha", "secret-1")->status, 403);
  EXPECT_EQ(login(1, "asha", "fresh-2")->status, 200);
}

TEST_F(Login, PinGuessesAreThrottledToo) {
  const auto company = createCompany("Sharma Traders");
  const std::string wrong_pin = company.pin == "000000" ? "111111" : "000000";
  const auto reset = [&](const std::string& pin) {
    return postJson("/api/reset-password", json({{"company_id", 1}, {"username", "asha"}, {"new_password", "x-1"},
                                                 {"security_pin", pin}})
                                               .dump());
  };
  // Each of ten wrong PINs answers 403; the eleventh attempt is refused with 429 even though it
  // carries the right PIN.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(reset(wrong_pin)->status, 403) << i;
  EXPECT_EQ(reset(company.pin)->status, 429);
  EXPECT_EQ(login(1, "asha", "secret-1")->status, 200);  // logins keep their own count
}

// A token from company 1 is accepted in company 2 only when company 2 has a user of the same name,
// and then only with that user's role there.
TEST_F(Login, TokenServesAnotherCompanyOnlyAsTheSameNamedUser) {
  createCompany("Sharma Traders", "asha");         // 1: asha is Admin
  createCompany("Gupta & Sons", "boss", "boss-1");  // 2: asha will be Staff
  const auto boss = bearer(loginToken(2, "boss", "boss-1"));
  // "ASHA" in capitals still matches the token's "asha", since user names ignore case.
  postJson("/api/users", R"({"username":"ASHA","password":"pw","role":"Staff"})", boss);
  postJson("/api/users", R"({"username":"meera","password":"pw","role":"Admin"})", bearer(loginToken(1)));

  const auto asha_of_1 = bearer(loginToken(1, "asha"));
  const auto meera_of_1 = bearer(loginToken(1, "meera", "pw"));
  struct Case {
    const char* name;
    std::string path;
    httplib::Headers headers;
    int status;
  };
  // asha's token reads company 2 but cannot list its users, because asha is Staff there; meera has
  // no user in company 2 and is refused both calls; an unknown company also gets 403, not 404.
  const Case cases[] = {
      {"own company", "/api/company/1", asha_of_1, 200},
      {"same-named user there", "/api/company/2", asha_of_1, 200},
      {"...but with that user's Staff role", "/api/users?company_id=2", asha_of_1, 403},
      {"Admin in its own company", "/api/users?company_id=1", asha_of_1, 200},
      {"no such user there", "/api/company/2", meera_of_1, 403},
      {"no such user, Admin call", "/api/users?company_id=2", meera_of_1, 403},
      {"no such company", "/api/company/7", asha_of_1, 403},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(get(c.path, c.headers)->status, c.status);
  }
  // The settings of company 2 in full for asha, only dark mode for meera.
  EXPECT_TRUE(envelopeOf(get("/api/settings/2", asha_of_1))["data"].contains("print_showBank"));
  EXPECT_EQ(envelopeOf(get("/api/settings/2", meera_of_1))["data"], json({{"darkMode", false}}));
}

TEST_F(Login, AdminManagesUsersWithoutEverSeeingAHash) {
  createCompany("Sharma Traders");
  const auto admin = bearer(loginToken(1));
  // Every save goes through the Admin's token.
  const auto save = [&](const json& user) { return postJson("/api/users", user.dump(), admin); };

  // An empty user_id adds a new user; the permissions are sent as a JSON string and are read back
  // below as an object.
  EXPECT_EQ(save({{"user_id", ""}, {"username", "ravi"}, {"password", "pw-1"}, {"role", "Staff"},
                  {"permissions", R"({"canAdd":true,"canEdit":false,"canDelete":false,"screens":["Sales"]})"}})
                ->status,
            200);
  const json users = envelopeOf(get("/api/users?company_id=1", admin))["data"];
  // Two users: asha, made with the company, and the new ravi.
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[1]["username"], "ravi");
  // The password comes back empty and no "argon2" text appears anywhere in the body, so no stored
  // hash leaves the server.
  EXPECT_EQ(users[1]["password"], "");
  EXPECT_EQ(users[1]["permissions"]["screens"], json::array({"Sales"}));
  EXPECT_EQ(get("/api/users?company_id=1", admin)->body.find("argon2"), std::string::npos);

  struct Case {
    const char* name;
    json user;
    int status;
    const char* message;
  };
  // Ravi's id is kept for the updates below.
  const std::int64_t ravi = users[1]["user_id"];
  // The name check ignores case and quotes the name as sent; user 1 is asha, the only Admin; a
  // permissions object with screens as a plain string is refused.
  const Case refusals[] = {
      {"name taken, other case", {{"username", "RAVI"}, {"password", "x"}, {"role", "Staff"}}, 409,
       "A user named 'RAVI' already exists."},
      {"new user without password", {{"username", "neha"}, {"password", ""}, {"role", "Staff"}}, 400,
       "Password is required."},
      {"unknown role", {{"username", "neha"}, {"password", "x"}, {"role", "Owner"}}, 400,
       "The role must be Admin or Staff."},
      {"bad permissions", {{"username", "neha"}, {"password", "x"}, {"permissions", {{"screens", "Sales"}}}}, 400,
       "The permission 'screens' must be a list of screen names."},
      {"last Admin demoted", {{"user_id", 1}, {"username", "asha"}, {"password", ""}, {"role", "Staff"}}, 409,
       "At least one Admin must remain."},
      {"no such user", {{"user_id", 99}, {"username", "x"}, {"password", ""}, {"role", "Staff"}}, 404,
       "This user was not found."},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    const auto result = save(c.user);
    EXPECT_EQ(result->status, c.status);
    EXPECT_EQ(envelopeOf(result)["message"], c.message);
  }
  EXPECT_EQ(login(1, "asha", "secret-1")->status, 200);  // the refused demotion changed nothing

  // An update with an empty password keeps the old one.
  EXPECT_EQ(save({{"user_id", ravi}, {"username", "ravi"}, {"password", ""}, {"role", "Admin"}})->status, 200);
  const auto ravi_login = envelopeOf(login(1, "ravi", "pw-1"));
  EXPECT_EQ(ravi_login["role"], "Admin");

  // Demoted: the token from while ravi was Admin loses the Admin rights at
  // once, because the company file, not the token, holds the role.
  const auto token_as_admin = bearer(loginToken(1, "ravi", "pw-1"));
  EXPECT_EQ(get("/api/users?company_id=1", token_as_admin)->status, 200);
  // Demotes ravi and changes his password in one save.
  save({{"user_id", ravi}, {"username", "ravi"}, {"password", "pw-2"}, {"role", "Staff"}});
  EXPECT_EQ(get("/api/users?company_id=1", token_as_admin)->status, 403);
  // The old password pw-1 stops working once the new one is saved.
  EXPECT_EQ(login(1, "ravi", "pw-1")->status, 403);
  // A fresh token taken as Staff is refused the Admin list just like the old token.
  EXPECT_EQ(get("/api/users?company_id=1", bearer(loginToken(1, "ravi", "pw-2")))->status, 403);
  // With no token at all the answer is 401, not 403.
  EXPECT_EQ(get("/api/users?company_id=1")->status, 401);
}
