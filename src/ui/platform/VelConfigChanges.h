#pragma once

#include <QObject>
#include <QString>

#include <string>


// The settings store's announcements as a Qt signal, so that a window or
// page that shows a setting follows each write of it, and stops with its
// own end. Everything runs on the user-interface thread.
class VelConfigChanges final : public QObject {
    Q_OBJECT
public:
    static VelConfigChanges& Instance();

signals:
    // A key was written with value, whether or not the file took it.
    void Written(const std::string& section, const std::string& key, const std::string& value);

private:
    VelConfigChanges();
    ~VelConfigChanges() override;

    int m_listener;
};
