#pragma once
// Where the association tool records the user's answer: three named values
// under one per-machine key, which can be deleted value by value or as a
// whole.

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <optional>

namespace lobex::bindwell {

class AnswerStore {
public:
    virtual ~AnswerStore() = default;

    // The text value; nothing when it is missing or cannot be read.
    virtual std::optional<QString> readString(const QString& name) = 0;

    // Each write and delete returns whether it succeeded.
    virtual bool writeString(const QString& name, const QString& value) = 0;
    virtual bool writeDword(const QString& name, quint32 value) = 0;
    virtual bool writeBinary(const QString& name, const QByteArray& value) = 0;
    // Fails when the value does not exist.
    virtual bool removeValue(const QString& name) = 0;
    // Deletes the key with every value still in it; fails when there is none.
    virtual bool removeKey() = 0;
};

// An INI file as the key. The machine's store is the system-scope file of
// "Marlo"/"Lobex" (writable by the administrator only, as the local-machine
// key it stands for).
class IniAnswerStore final : public AnswerStore {
public:
    IniAnswerStore();
    explicit IniAnswerStore(const QString& filePath);

    QString filePath() const;

    std::optional<QString> readString(const QString& name) override;
    bool writeString(const QString& name, const QString& value) override;
    bool writeDword(const QString& name, quint32 value) override;
    bool writeBinary(const QString& name, const QByteArray& value) override;
    bool removeValue(const QString& name) override;
    bool removeKey() override;

private:
    bool write(const QString& name, const QVariant& value);

    QSettings settings;
};

} // namespace lobex::bindwell
