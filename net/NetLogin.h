#pragma once
// Small service clients whose reply is one text or number: NetLogin logs a
// user in or renames the user, NetValidate checks a word, NetTime reads the
// server's time. The PIN goes only into the request; nothing here logs.
#include "net/NetHttp.h"

#include "platform/text/CStrWChar.h"

#include <cstdint>

#define NETLOGIN_PHP "login_1_0.php"
#define NETVALIDATE_PHP "validate_1_0.php"
#define NETTIME_PHP "time_1_0.php"
#define USERNAME "u"
#define PIN "p"
#define NEW_USERNAME "nu"
#define NETHTTPVALIDATE_WORD "w"
#define NETHTTPVALIDATE_COUNT "c"

class NetLogin : public NetHttpMemory {
public:
    NetLogin();
    explicit NetLogin(const CStrWChar& applicationId);

    // The new user name is sent only when not empty.
    int submit(const CStrWChar& userName, int pin, const CStrWChar& newUserName);
    int processTransactionResult() override;
    CStrWChar getUsername();

private:
    unsigned char m_result;
    CStrWChar m_userName;
};

class NetValidate : public NetHttpMemory {
public:
    NetValidate();
    explicit NetValidate(const CStrWChar& applicationId);

    // -197 for an empty word, without sending.
    int submit(const CStrWChar& word, int levelId, int count);
    int processTransactionResult() override;
    CStrWChar getValidated();

private:
    unsigned char m_result;
    CStrWChar m_validated;
};

class NetTime : public NetHttpMemory {
public:
    NetTime();
    explicit NetTime(const CStrWChar& applicationId);

    int submit();
    int processTransactionResult() override;
    int getTime();

private:
    unsigned char m_result;
    int32_t m_time;
};
