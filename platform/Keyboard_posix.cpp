// The portable build has no keyboard to ask.
namespace platform::detail {

bool PhysicalEscapeDown();

bool PhysicalEscapeDown() { return false; }

}  // namespace platform::detail
