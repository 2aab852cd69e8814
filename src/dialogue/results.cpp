// placeholder
namespace meldon {}  // namespace meldon
