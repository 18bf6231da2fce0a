// Test helper: a fixture member that puts a global back as the test found it.
#pragma once

namespace testsupport {

// Saves `value` when the fixture is made and writes it back when the fixture
// goes, after TearDown, whatever the test left or wherever it stopped.
template <typename T> class RestoreValue {
  public:
    explicit RestoreValue(T& value) : value_(value), saved_(value) {}
    ~RestoreValue() { value_ = saved_; }
    RestoreValue(const RestoreValue&) = delete;
    RestoreValue& operator=(const RestoreValue&) = delete;

  private:
    T& value_;
    T saved_;
};

} // namespace testsupport
