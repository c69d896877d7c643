#include "net/NetLogin.h"

#include "net/SharedStore.h"

#include "platform/text/CStrUtil.h"

NetLogin::NetLogin() : NetLogin(CVelmornet::GetApplicationID()) {}

NetLogin::NetLogin(const CStrWChar& applicationId) : m_result(0) {
    m_applicationId = applicationId;
    SetScript(NETLOGIN_PHP);
}

int NetLogin::submit(const CStrWChar& userName, int pin, const CStrWChar& newUserName) {
    m_result = 0;
    CStrWChar parts = makePostArgument(USERNAME, escapedValue(userName));
    appendPostArgument(parts, PIN, decimalValue(pin));
    if (newUserName.GetLength() > 0)
        appendPostArgument(parts, NEW_USERNAME, escapedValue(newUserName));
    post(parts);
    return m_lastError;
}

int NetLogin::processTransactionResult() {
    m_userName = getResultAsString().Trim();
    m_result = 1;
    return m_lastError;
}

CStrWChar NetLogin::getUsername() { return m_result ? m_userName : strSetLastError(NET_ERROR_NO_RESULT); }

NetValidate::NetValidate() : NetValidate(CVelmornet::GetApplicationID()) {}

NetValidate::NetValidate(const CStrWChar& applicationId) : m_result(0) {
    m_applicationId = applicationId;
    SetScript(NETVALIDATE_PHP);
}

int NetValidate::submit(const CStrWChar& word, int levelId, int count) {
    m_result = 0;
    if (word.GetLength() == 0) return setLastError(NET_ERROR_BAD_ARGUMENT);
    CStrWChar parts = makePostArgument(NETHTTPVALIDATE_WORD, escapedValue(word));
    appendPostArgument(parts, "lid", decimalValue(levelId));
    appendPostArgument(parts, NETHTTPVALIDATE_COUNT, decimalValue(count));
    post(parts);
    return m_lastError;
}

int NetValidate::processTransactionResult() {
    m_validated = getResultAsString().Trim();
    m_result = 1;
    return m_lastError;
}

CStrWChar NetValidate::getValidated() { return m_result ? m_validated : strSetLastError(NET_ERROR_NO_RESULT); }

NetTime::NetTime() : NetTime(CVelmornet::GetApplicationID()) {}

NetTime::NetTime(const CStrWChar& applicationId) : m_result(0), m_time(0) {
    m_applicationId = applicationId;
    SetScript(NETTIME_PHP);
}

int NetTime::submit() {
    m_result = 0;
    post(CStrWChar());
    return 0;
}

int NetTime::processTransactionResult() {
    m_time = CStrUtil::ParseInt(getResultAsString().Trim(), 0);
    m_result = 1;
    return m_lastError;
}

int NetTime::getTime() { return m_result ? m_time : setLastError(NET_ERROR_NO_RESULT); }
