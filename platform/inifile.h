#pragma once
#include <QString>
#include <QList>
#include <QPair>

// A Windows-profile INI file in GBK (code page 936). Each instance reads the
// file when made and every write goes straight back to disk, so nothing is
// cached between handlers. A missing or unreadable file reads as empty.
class IniFile {
public:
    explicit IniFile(const QString &path);

    QString readString(const QString &section, const QString &key, const QString &def) const;
    // A whole number; a missing key, an empty value or other text gives def.
    int readInteger(const QString &section, const QString &key, int def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;

    // Throws AppError when the file cannot be written.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    QString path() const { return m_path; }

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    void load();
    void save() const;
    const Section *find(const QString &section) const;

    QString m_path;
    QList<Section> m_sections;
};
