#pragma once
#include <QByteArray>
#include <QStringList>
#include <functional>
#include <memory>

// Where the entries of a pick list come from, a batch at a time.
class PickListFeed {
public:
    virtual ~PickListFeed() = default;
    using Add = std::function<void(const char *utf8, qsizetype size)>;
    // Hands up to max entries to add, in order; false once none are left.
    // May throw.
    virtual bool read(int max, const Add &add) = 0;

    // A feed of entries already at hand.
    static std::unique_ptr<PickListFeed> of(const QStringList &entries);
};

namespace pickfeed_detail {
class ListFeed : public PickListFeed {
public:
    explicit ListFeed(const QStringList &entries) : m_entries(entries) { }
    bool read(int max, const Add &add) override
    {
        for (; max > 0 && m_next < m_entries.size(); --max) {
            const QByteArray utf8 = m_entries[m_next++].toUtf8();
            add(utf8.constData(), utf8.size());
        }
        return m_next < m_entries.size();
    }

private:
    QStringList m_entries;
    qsizetype m_next = 0;
};
} // namespace pickfeed_detail

inline std::unique_ptr<PickListFeed> PickListFeed::of(const QStringList &entries)
{
    return std::make_unique<pickfeed_detail::ListFeed>(entries);
}
