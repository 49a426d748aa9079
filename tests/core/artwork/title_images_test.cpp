#include "core/artwork/title_images.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/fake_http_server.h"
#include "support/imaging_test_support.h"
#include "support/test_app.h"

namespace reelnest::artwork {
namespace {

using namespace std::chrono_literals;

// A round holds no more than the slots' body budget: the wants past it are left to their users,
// who fetch them on their own, and the budget is free again once the round is done.
TEST(TitleImages, ARoundTakesTheWantsWhoseBoundsFitTheBodyBudget) {
  test::TestApp app;
  test::FakeHttpServer server;
  for (const char* path : {"/a.jpg", "/b.jpg", "/c.jpg"}) {
    server.serve(path, imaging::test_support::image_route(std::string(100, 'x')));
  }
  const auto slots = std::make_shared<net::TransferSlots>(8, 1000);
  const std::vector<ImageWant> wants = {{server.url("/a.jpg"), 1s, 600},
                                        {server.url("/b.jpg"), 1s, 300},
                                        {server.url("/a.jpg"), 1s, 100},
                                        {server.url("/c.jpg"), 1s, 300}};
  const TitleImages images(app.context(), wants, slots, {});
  EXPECT_NE(images.find(server.url("/a.jpg")), nullptr);
  EXPECT_NE(images.find(server.url("/b.jpg")), nullptr);
  EXPECT_EQ(images.find(server.url("/c.jpg")), nullptr) << "600 + 300 + 300 is past 1000";
  EXPECT_EQ(server.request_count("/c.jpg"), 0);
  EXPECT_EQ(slots->claimed_bytes(), 0u);
  net::RequestOptions options;
  options.transfer_slots = slots;
  EXPECT_EQ(image_answer(&images, server.url("/c.jpg"), options).body, std::string(100, 'x'));
  EXPECT_EQ(server.request_count("/c.jpg"), 1);

  // One want past the whole budget is still fetched, alone.
  const TitleImages alone(app.context(), {{server.url("/c.jpg"), 1s, 5000}}, slots, {});
  ASSERT_NE(alone.find(server.url("/c.jpg")), nullptr);
  EXPECT_EQ(alone.find(server.url("/c.jpg"))->get().body, std::string(100, 'x'));
}

}  // namespace
}  // namespace reelnest::artwork
