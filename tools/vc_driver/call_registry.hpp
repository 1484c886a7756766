// The operations and handlers of the controller that `call` can run, by name.
//
// Each entry is one line: the name and the member (or a small adapter for a default argument);
// the arguments are read from JSON by their C++ types and checked before the call, and the result
// is given back in the driver's JSON forms.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "tools/vc_driver/json_forms.hpp"

// The result of an adapter that may refuse its arguments (an index outside its list, ...).
template <class T>
struct Refusable {
  std::optional<T> value;
  std::string error;  // why the arguments were refused, when `value` is empty
};

// The result of an adapter for an operation that returns nothing but relies on a state the game
// guarantees where it calls it (a snake on the board, an active track): the call is refused when
// that state is missing.
struct Refusal {
  std::string error;  // why the call was refused; empty when it was made
};

template <class T>
struct is_refusable : std::false_type {};
template <class T>
struct is_refusable<Refusable<T>> : std::true_type {};

class CallRegistry {
 public:
  CallRegistry();

  // Calls `op` with `args` (a JSON list). On success `result` holds the return value, or stays
  // empty for an operation that returns nothing. False (and nothing called) on an unknown name or
  // arguments of the wrong number or kind.
  bool call(Main& main, const std::string& op, const json& args, std::optional<json>& result,
            std::string& err) const;

 private:
  using Adapter = std::function<bool(Main&, const json&, std::optional<json>&, std::string&)>;
  struct Overload {
    std::size_t arity;
    Adapter run;
  };

  template <class R, class... A>
  void add(const char* name, R (Main::*fn)(A...)) {
    add_overload<R, A...>(name, [fn](Main& m, auto&... v) { return (m.*fn)(v...); });
  }
  template <class R, class... A>
  void add(const char* name, R (Main::*fn)(A...) const) {
    add_overload<R, A...>(name, [fn](Main& m, auto&... v) { return (m.*fn)(v...); });
  }
  // A rule of the round, run as the game runs it: options and clock brought up to date first,
  // the round's events drained after.
  template <class R, class... A>
  void add(const char* name, R (Round::*fn)(A...)) {
    add_overload<R, A...>(name, [fn](Main& m, auto&... v) { return m.run_rule(fn, v...); });
  }
  template <class R, class... A>
  void add(const char* name, R (Round::*fn)(A...) const) {
    add_overload<R, A...>(name, [fn](Main& m, auto&... v) { return m.run_rule(fn, v...); });
  }
  // An operation of one of the controller's stores (its score store, its track library, its
  // options).
  template <class Store, class R, class... A>
  void add(const char* name, Store Main::*store, R (Store::*fn)(A...)) {
    add_overload<R, A...>(name,
                          [store, fn](Main& m, auto&... v) { return ((m.*store).*fn)(v...); });
  }
  template <class Store, class R, class... A>
  void add(const char* name, Store Main::*store, R (Store::*fn)(A...) const) {
    add_overload<R, A...>(name,
                          [store, fn](Main& m, auto&... v) { return ((m.*store).*fn)(v...); });
  }
  // An adapter: for an operation with a default argument, or one whose arguments must be checked
  // against each other (it then returns a Refusable).
  template <class R, class... A>
  void add(const char* name, R (*fn)(Main&, A...)) {
    add_overload<R, A...>(name, [fn](Main& m, auto&... v) { return fn(m, v...); });
  }

  template <class R, class... A, class Invoke>
  void add_overload(const char* name, Invoke invoke) {
    ops_[name].push_back(
        {sizeof...(A),
         [invoke](Main& m, const json& args, std::optional<json>& result, std::string& err) {
           std::tuple<std::remove_cvref_t<A>...> values;
           if (!read_args(args, values, err, std::index_sequence_for<A...>{})) return false;
           if constexpr (std::is_void_v<R>) {
             std::apply([&](auto&... v) { invoke(m, v...); }, values);
           } else if constexpr (std::is_same_v<R, Refusal>) {
             R r = std::apply([&](auto&... v) -> R { return invoke(m, v...); }, values);
             if (!r.error.empty()) {
               err = r.error;
               return false;
             }
           } else if constexpr (is_refusable<R>::value) {
             R r = std::apply([&](auto&... v) -> R { return invoke(m, v...); }, values);
             if (!r.value) {
               err = r.error;
               return false;
             }
             result = result_json(*r.value);
           } else {
             // By value: an operation answering a reference would leave a dangling one here.
             using Value = std::decay_t<R>;
             result = result_json(
                 std::apply([&](auto&... v) -> Value { return invoke(m, v...); }, values));
           }
           return true;
         }});
  }

  template <class Tuple, std::size_t... I>
  static bool read_args(const json& args, Tuple& values, std::string& err,
                        std::index_sequence<I...>) {
    return (read_arg(args[I], std::get<I>(values), I, err) && ...);
  }
  template <class T>
  static bool read_arg(const json& j, T& out, std::size_t index, std::string& err) {
    std::string why;
    if (read_value(j, out, why)) return true;
    err = "argument " + std::to_string(index + 1) + ": " + why;
    return false;
  }

  std::map<std::string, std::vector<Overload>> ops_;
};
