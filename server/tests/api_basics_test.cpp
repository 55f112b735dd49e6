// The probe, the envelope on every kind of failure, and request bodies.

#include <thread>

#include "api_support.hpp"

using namespace api_test;
using nlohmann::json;

class Basics : public ApiTest {};

TEST_F(Basics, ServerAnnouncesWhereItListens) {
  EXPECT_EQ(server_->firstLine(), "tavrello-server listening on 127.0.0.1:" + std::to_string(server_->port()));
}

TEST_F(Basics, ProbeAnswers2xxWithoutToken) {
  for (const char* method : {"GET", "HEAD"}) {
    SCOPED_TRACE(method);
    auto client = server_->client();
    const auto result = std::string(method) == "GET" ? client.Get("/") : client.Head("/");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/plain; charset=utf-8");
  }
  EXPECT_EQ(get("/")->body, "Tavrello server is running\n");
}

TEST_F(Basics, EveryFailureKindCarriesTheEnvelope) {
  struct Case {
    const char* name;
    std::function<httplib::Result(httplib::Client&)> send;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"unknown route", [](auto& c) { return c.Get("/api/does-not-exist?company_id=1"); }, 404,
       "Unknown API call: GET /api/does-not-exist"},
      {"unknown route, control bytes in path", [](auto& c) { return c.Get("/api/x%0Ay%00z"); }, 404,
       "Unknown API call: GET /api/x?y?z"},
      {"outside /api/", [](auto& c) { return c.Get("/index.html"); }, 404, "Nothing is served at GET /index.html"},
      {"method not allowed", [](auto& c) { return c.Delete("/api/companies"); }, 405,
       "Method not allowed: DELETE /api/companies"},
      {"malformed JSON",
       [](auto& c) { return c.Post("/api/test/echo", R"({"name": "Asha",)", "application/json"); }, 400,
       "The request body is not valid JSON."},
      {"empty JSON body", [](auto& c) { return c.Post("/api/test/echo", "", "application/json"); }, 400,
       "The request body is not valid JSON."},
      {"body not an object", [](auto& c) { return c.Post("/api/test/echo", "[1]", "application/json"); }, 400,
       "The request body must be a JSON object."},
      {"wrong content type",
       [](auto& c) { return c.Post("/api/test/echo", R"({"name":"Asha"})", "text/plain"); }, 415,
       "This call takes a JSON body sent with Content-Type: application/json."},
      {"form content type",
       [](auto& c) { return c.Post("/api/test/echo", "name=Asha", "application/x-www-form-urlencoded"); }, 415,
       "This call takes a JSON body sent with Content-Type: application/json."},
      {"exception inside a handler", [](auto& c) { return c.Get("/api/test/throw"); }, 500,
       "Something went wrong on the server. Please try again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto client = server_->client();
    const auto result = c.send(client);
    const json body = envelopeOf(result);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    EXPECT_EQ(body["success"], false);
    EXPECT_EQ(body["message"], c.message);
  }
  // The handler's own exception text went to the log, not to the client.
  EXPECT_NE(server_->stderrText().find("stol at db.cpp:42"), std::string::npos);
  EXPECT_EQ(get("/api/test/throw")->body.find("stol"), std::string::npos);
}

TEST_F(Basics, JsonFieldsOfTheWrongTypeAreNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"name": 5, "count": 1, "amount": 1, "active": true})", "The field 'name' must be text."},
      {R"({"count": 1, "amount": 1, "active": true})", "The field 'name' is required."},
      {R"({"name": "A", "count": "1", "amount": 1, "active": true})", "The field 'count' must be a whole number."},
      {R"({"name": "A", "count": 1.5, "amount": 1, "active": true})", "The field 'count' must be a whole number."},
      {R"({"name": "A", "count": 1, "amount": 10.001, "active": true})",
       "The field 'amount' must be an amount in rupees with at most two decimals."},
      {R"({"name": "A", "count": 1, "amount": "ten", "active": true})",
       "The field 'amount' must be an amount in rupees with at most two decimals."},
      {R"({"name": "A", "count": 1, "amount": 1, "active": "Yes"})", "The field 'active' must be true or false."},
  };
  for (const auto& [request, message] : cases) {
    SCOPED_TRACE(request);
    const auto result = postJson("/api/test/echo", request);
    const json body = envelopeOf(result);
    EXPECT_EQ(result->status, 400);
    EXPECT_EQ(body["message"], message);
  }
  const auto good = postJson("/api/test/echo", R"({"name":"Asha","count":3,"amount":"1234.50","active":false})",
                             {{"Content-Type", "application/json; charset=UTF-8"}});
  EXPECT_EQ(good->status, 200);
  EXPECT_EQ(envelopeOf(good)["data"], json::parse(R"({"name":"Asha","count":3,"amount_paise":123450,"active":false})"));
}

TEST_F(Basics, TooLargeBodiesAreRefusedAndTheServerStaysUp) {
  // Just over the JSON limit, and beyond the server's limit for any body.
  for (const std::size_t size : {std::size_t{8} * 1024 * 1024 + 1, std::size_t{65} * 1024 * 1024}) {
    SCOPED_TRACE(size);
    std::string big = R"({"name":")";
    big.append(size, 'x');
    big += R"("})";
    const auto result = postJson("/api/test/echo", big);
    const json body = envelopeOf(result);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 413);
    EXPECT_EQ(body["success"], false);
    EXPECT_EQ(body["message"], "The request is too large: this call accepts at most 8 MB.");
  }
  EXPECT_EQ(get("/")->status, 200);
}

TEST_F(Basics, ChunkedBodiesAreReadAndLimitedToo) {
  // Without Content-Length the limit can only be noticed while reading.
  const auto sendChunked = [&](std::string body) {
    auto client = server_->client();
    client.set_keep_alive(true);
    auto sent = std::make_shared<bool>(false);
    const auto result = client.Post(
        "/api/test/echo",
        [body = std::move(body), sent](std::size_t, httplib::DataSink& sink) {
          if (!*sent) {
            constexpr std::size_t kChunk = 1 << 20;
            for (std::size_t at = 0; at < body.size(); at += kChunk) {
              sink.write(body.data() + at, std::min(kChunk, body.size() - at));
            }
            *sent = true;
          }
          sink.done();
          return true;
        },
        "application/json");
    const int status = result ? result->status : -1;
    // The same connection still answers: the body was consumed to its end.
    const auto after = client.Get("/");
    EXPECT_TRUE(after && after->status == 200);
    return std::make_pair(status, result ? envelopeOf(result) : json());
  };
  const auto [small_status, small_body] =
      sendChunked(R"({"name":"Asha","count":1,"amount":2.5,"active":true})");
  EXPECT_EQ(small_status, 200);
  EXPECT_EQ(small_body["data"]["amount_paise"], 250);

  std::string big = R"({"name":")" + std::string(9 * 1024 * 1024, 'x') + R"("})";
  const auto [big_status, big_body] = sendChunked(big);
  EXPECT_EQ(big_status, 413);
  EXPECT_EQ(big_body["message"], "The request is too large: this call accepts at most 8 MB.");
}

TEST_F(Basics, KeepAliveConnectionStaysUsableAfterARefusedBody) {
  // The refused body must be drained, or its bytes would be read as the
  // next request on the same connection.
  auto client = server_->client();
  client.set_keep_alive(true);
  std::string big(9 * 1024 * 1024, ' ');
  EXPECT_EQ(client.Post("/api/test/echo", big, "application/json")->status, 413);
  EXPECT_EQ(client.Post("/api/test/echo", R"({"x":1})", "text/plain")->status, 415);
  EXPECT_EQ(client.Post("/api/companies", R"({"x":1})", "application/json")->status, 405);
  const auto after = client.Get("/api/companies");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
  EXPECT_EQ(envelopeOf(after)["success"], true);
}

TEST_F(Basics, ConcurrentRequestsAreAllServed) {
  const std::string session_token = token();
  constexpr int kThreads = 32;
  constexpr int kRequestsEach = 20;
  std::atomic<int> succeeded{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      auto client = server_->client();
      client.set_keep_alive(t % 2 == 0);  // half reuse connections, half do not
      for (int i = 0; i < kRequestsEach; ++i) {
        const auto result = i % 2 == 0 ? client.Get("/api/session", bearer(session_token)) : client.Get("/api/companies");
        if (result && result->status == 200 && result->body.find(R"("success":true)") != std::string::npos) {
          ++succeeded;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(succeeded, kThreads * kRequestsEach);
}
