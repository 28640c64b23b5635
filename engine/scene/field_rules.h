#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

namespace detail {
std::string numberText(double v);  // "0.25", "-2", for messages
}

// The values that make sense for one tunable field, declared with it:
//   t.field("radius", &CharacterController::radius).above(0);
//   t.field("clips", &Animation::clips).notEmpty();
// A value outside them is reported like a value of the wrong kind, naming the field, and never
// reaches the component: the field keeps its default. A value that the component itself mends
// (a time of 0 or less meaning "use the default") is no fault and gets no rule.
template <class M>
class FieldRules {
 public:
  FieldRules& atLeast(M low)
    requires std::is_arithmetic_v<M>
  {
    return check([low](const M& v) { return v >= low ? std::string() : "must be at least " + detail::numberText(low) + ", found " + detail::numberText(v); });
  }
  FieldRules& atMost(M high)
    requires std::is_arithmetic_v<M>
  {
    return check([high](const M& v) { return v <= high ? std::string() : "must be at most " + detail::numberText(high) + ", found " + detail::numberText(v); });
  }
  FieldRules& above(M low)
    requires std::is_arithmetic_v<M>
  {
    return check([low](const M& v) { return v > low ? std::string() : "must be more than " + detail::numberText(low) + ", found " + detail::numberText(v); });
  }
  FieldRules& below(M high)
    requires std::is_arithmetic_v<M>
  {
    return check([high](const M& v) { return v < high ? std::string() : "must be less than " + detail::numberText(high) + ", found " + detail::numberText(v); });
  }
  // A text, a list or an asset that must be given.
  FieldRules& notEmpty() {
    return check([](const M& v) {
      bool empty;
      if constexpr (requires { v.empty(); }) empty = v.empty();
      else empty = !v;
      return empty ? std::string("must not be empty") : std::string();
    });
  }
  // The scene must give the field: leaving it out is reported.
  FieldRules& required() {
    required_ = true;
    return *this;
  }
  bool isRequired() const { return required_; }
  // The field names content the scene cannot be played without (a door's clips, the level's
  // map): a load finds it first, and a scene whose such content is missing or unreadable is
  // refused with the file named, rather than played as a night that cannot be won.
  FieldRules& namesContent() {
    namesContent_ = true;
    return *this;
  }
  bool isContent() const { return namesContent_; }
  // Any other rule: returns what is wrong with the value, or nothing.
  FieldRules& check(std::function<std::string(const M&)> rule) {
    rules_.push_back(std::move(rule));
    return *this;
  }

  std::string test(const M& v) const {
    for (const auto& rule : rules_)
      if (std::string e = rule(v); !e.empty()) return e;
    return {};
  }

 private:
  std::vector<std::function<std::string(const M&)>> rules_;
  bool required_ = false;
  bool namesContent_ = false;
};

}  // namespace eng
