#pragma once
// The script of a scripted service: answers in order, each a value or a cancel;
// an empty script cancels.

#include <deque>
#include <optional>

template <typename T>
class TScriptedAnswers {
public:
  void Answer(const T& Value) { FAnswers.emplace_back(Value); }
  void Cancel() { FAnswers.emplace_back(std::nullopt); }
  // True with the next answer in Value; false (Value unchanged) for a cancel.
  bool Next(T& Value) {
    if (FAnswers.empty()) return false;
    const std::optional<T> Answer = FAnswers.front();
    FAnswers.pop_front();
    if (!Answer) return false;
    Value = *Answer;
    return true;
  }

private:
  std::deque<std::optional<T>> FAnswers;
};
