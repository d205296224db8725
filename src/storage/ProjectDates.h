#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

// How the project manager writes dates as text and reads them back. One form for every date it
// writes (the tree's creation and last-modified columns, the dates of a new unit work's
// information rows), so that the tree's date sort reads back exactly what was written.
namespace projects {

// "2016-12-17": the tree's date columns and the information grid's dates.
QString DateText(const QDate& date);
// "2016-12-17 08:30:05": the time a unit work was created or last opened.
QString DateTimeText(const QDateTime& when);

// A date written as above, or in the other usual forms of a date with or without its time
// ("2016/12/17", "2016-1-5", "2016.1.5", "2016年1月5日", "2016/1/5 8:30:05"). An invalid date
// for anything else, an empty text among them.
QDate ParseDate(const QString& text);

}  // namespace projects
