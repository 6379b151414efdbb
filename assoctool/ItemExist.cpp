#include "ItemExist.h"

#include <QFileInfo>

namespace lobex::bindwell {

bool ItemExist(const QString& path)
{
    qsizetype begin = 0;
    qsizetype end = path.size();
    while (begin < end && path.at(begin) == u' ')
        ++begin;
    while (end > begin && path.at(end - 1) == u' ')
        --end;
    QString item = path.mid(begin, end - begin);
    // The root keeps its only slash.
    if (item.size() > 1 && item.endsWith(u'/'))
        item.chop(1);
    return !item.isEmpty() && QFileInfo::exists(item);
}

} // namespace lobex::bindwell
