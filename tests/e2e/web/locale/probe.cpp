// What Qt's locale data gives the locales the browser's Qt keeps, C and Italian, one fact a
// line: numbers, dates, times, names of months and days, currency, sizes, lists and quotes.
// Built for the browser against that Qt, and for the desktop against Debian's, which has
// every language's data; locale.test.mjs beside it compares the two.
#include <QDate>
#include <QLocale>
#include <QStringList>
#include <QTime>

#include <cstdio>

namespace {

void say(const QString& locale, const char* what, const QStringList& values) {
    std::printf("%s %s: %s\n", qUtf8Printable(locale), what, qUtf8Printable(values.join(u" | ")));
}

void describe(const QString& name) {
    const QLocale l(name);
    say(name, "name",
        {l.name(), l.bcp47Name(), l.nativeLanguageName(), l.nativeTerritoryName(),
         l.uiLanguages().join(u','), QString::number(l.textDirection())});
    say(name, "numbers",
        {l.toString(1234567.891, 'f', 3), l.toString(-1234567), l.toString(1.5e-7, 'e'),
         l.toString(0.25, 'g'), l.toString(1e21), l.decimalPoint(), l.groupSeparator(), l.percent(),
         l.zeroDigit(), l.negativeSign(), l.positiveSign(), l.exponential(),
         QString::number(l.toDouble(u"1.234.567,891")),
         QString::number(l.toDouble(u"1,234,567.891"))});
    const QDate date(2026, 12, 13);
    const QTime time(15, 4, 5);
    for (const auto format : {QLocale::LongFormat, QLocale::ShortFormat, QLocale::NarrowFormat}) {
        say(name, "formats",
            {l.dateFormat(format), l.timeFormat(format), l.dateTimeFormat(format),
             l.toString(date, format)});
        QStringList months, days;
        for (int month = 1; month <= 12; ++month)
            months << l.monthName(month, format) << l.standaloneMonthName(month, format);
        for (int day = 1; day <= 7; ++day)
            days << l.dayName(day, format) << l.standaloneDayName(day, format);
        say(name, "months", months);
        say(name, "days", days);
    }
    // A time in a long format names the machine's time zone, whichever the locale.
    say(name, "dates",
        {l.toString(date, u"dddd d MMMM yyyy"), l.toString(date, u"ddd d MMM yy"),
         l.toString(time, QLocale::ShortFormat), l.toString(time, QLocale::NarrowFormat),
         l.amText(), l.pmText(), QString::number(l.firstDayOfWeek()),
         QString::number(l.measurementSystem())});
    say(name, "currency",
        {l.currencySymbol(QLocale::CurrencySymbol), l.currencySymbol(QLocale::CurrencyIsoCode),
         l.currencySymbol(QLocale::CurrencyDisplayName), l.toCurrencyString(-1234.5),
         l.toCurrencyString(1234.5)});
    say(name, "sizes",
        {l.formattedDataSize(1234567), l.formattedDataSize(1234567, 1, QLocale::DataSizeSIFormat),
         l.formattedDataSize(1234567, 2, QLocale::DataSizeTraditionalFormat),
         l.formattedDataSize(12)});
    say(name, "texts",
        {l.createSeparatedList({u"uno"_qs, u"due"_qs}),
         l.createSeparatedList({u"uno"_qs, u"due"_qs, u"tre"_qs, u"quattro"_qs}),
         l.quoteString(u"sì"), l.quoteString(u"sì", QLocale::AlternateQuotation)});
}

} // namespace

int main() {
    for (const char* name : {"C", "it", "it_IT", "it_CH", "it_SM", "it_VA", "und_IT", "it_Latn_CH"})
        describe(QString::fromLatin1(name));
    QStringList italian;
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::Italian, QLocale::AnyScript, QLocale::AnyTerritory))
        italian << locale.name();
    say(u"*"_qs, "Italian locales", italian);
    say(u"*"_qs, "Italian, Italy",
        {QLocale(QLocale::Italian, QLocale::Italy).name(),
         QLocale(QLocale::AnyLanguage, QLocale::Italy).name(),
         QLocale(QLocale::Italian, QLocale::Switzerland).name()});
    std::printf("fine\n");
    return 0;
}
