// The PC clock: time of day, date and time texts, settable.
#pragma once

#include <string>

namespace tavro {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since local midnight.
  virtual double Now() const = 0;
  // "mm-dd-yyyy" and "hh:mm:ss" of local time.
  virtual std::string Date() const = 0;
  virtual std::string Time() const = 0;
  // The same texts of UTC, whatever zone the machine is set to. A clock
  // that knows only one time gives that one.
  virtual std::string UtcDate() const { return Date(); }
  virtual std::string UtcTime() const { return Time(); }
  // Sets the local date and time (texts as above; empty keeps that part).
  virtual void Set(const std::string& date, const std::string& time) = 0;
  // Seconds on a steady clock, for waits that must not jump at midnight.
  virtual double Monotonic() const = 0;
};

}  // namespace tavro
