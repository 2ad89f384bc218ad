// The string-table texts of the recurrence subsystem, named after their meaning, with their
// numbers. Windows-1252 bytes, used exactly as they stand.
#pragma once

namespace q4::texts {

// Rule dialog checks.
inline constexpr const char* kBadCount151 = "Anzahl Wiedervorlagen: ung\xfc" "ltige Angabe! (0..999)";
inline constexpr const char* kBadInterval152 = "Abstand: ung\xfc" "ltige Angabe! (0..999)";
inline constexpr const char* kBadDay153 = "Datum: ung\xfc" "ltige Angabe (1..36)";
inline constexpr const char* kBadWeek154 = "Nr. der Woche: ung\xfc" "ltige Angabe (1..5)";
inline constexpr const char* kBadShift155 = "Abstand: ung\xfc" "ltige Angabe (-99..0..99)";
inline constexpr const char* kEnterDate = "Datum eingeben:";

// Pieces of the wording of a rule.
inline constexpr const char* kResubmission77 = "Wiedervorlage";
inline constexpr const char* kNone82 = "keine";
inline constexpr const char* kEvery83 = "Jeden";
inline constexpr const char* kEveryNeuter107 = "Jedes";
inline constexpr const char* kAll89 = "Alle";
inline constexpr const char* kDay88 = "Tag";
inline constexpr const char* kWorkingDay87 = "Werktag";
inline constexpr const char* kMonth86 = "Monat";
inline constexpr const char* kWeek58 = "Woche";
inline constexpr const char* kYear54 = "Jahr";
inline constexpr const char* kWeeks90 = "Wochen";
inline constexpr const char* kOn85 = "am";
inline constexpr const char* kLast84 = "letzten";
inline constexpr const char* kWhen91 = "Wenn";
inline constexpr const char* kOnThe92 = "auf den";
inline constexpr const char* kFalls93 = "f\xe4" "llt";
inline constexpr const char* kDays96 = "Tag(e)";
inline constexpr const char* kBefore94 = "vor";
inline constexpr const char* kAfter95 = "nach";
inline constexpr const char* kFirstAdvent97 = "1. Advent";
inline constexpr const char* kEasterSunday98 = "Ostersonntag";
inline constexpr const char* kOnFirst99 = "am 1.";
inline constexpr const char* kDayOfYear100 = "Tag des Jahres";
inline constexpr const char* kLeapDay101 = "Schalttag";
inline constexpr const char* kExact102 = "exakt";
inline constexpr const char* kWorkingDayBefore103 = "Werktag davor";
inline constexpr const char* kWorkingDayAfter104 = "Werktag danach";
inline constexpr const char* kUnlimited105 = "unbegrenzt";
inline constexpr const char* kTimes106 = "Mal";

// Text macros: what %WDVANZ gives once the rule has run out of dates (%WDVREST of an unlimited
// rule gives kUnlimited105).
inline constexpr const char* kCalendarNoLongerValid = "Kalendarium nicht mehr g\xFCltig";

}  // namespace q4::texts
