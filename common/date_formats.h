#pragma once
// How dates and times are written wherever a member reads them, in tables, mail, news and the
// server's pages alike.

namespace zorvan {

inline constexpr char kDateFormat[] = "dd.MM.yyyy";
inline constexpr char kTimeFormat[] = "HH:mm:ss";
inline constexpr char kDateTimeFormat[] = "dd.MM.yyyy HH:mm:ss";
// Where seconds would only crowd the line: a match start, a puzzle's deadline.
inline constexpr char kDateMinuteFormat[] = "dd.MM.yyyy HH:mm";

} // namespace zorvan
