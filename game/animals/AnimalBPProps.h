#pragma once
// An animal's behaviour script: a tuning file of the pack that gives its idle and
// alert time ranges and names the dummies it stands on and the escape-path
// animations of each escape routine. Each animal holds one; the hunt scene picks
// the script's resource id.
class ConfigReader;

class AnimalBPProps {
public:
    explicit AnimalBPProps(int resourceId);
    ~AnimalBPProps();
    AnimalBPProps(const AnimalBPProps&) = delete;
    AnimalBPProps& operator=(const AnimalBPProps&) = delete;

    // Reads the script of the resource; a resource the pack does not have leaves
    // no reader, and every value reads as 0 or null.
    void init(int resourceId);
    // Another script (a saved position names its own).
    void ChangeScript(int resourceId);
    // The routine whose keys the dummy getters read: routine 0 reads the keys
    // ending in "01".
    void SetEscapeRoutine(int routine);
    int GetEscapeRoutine() const { return m_escapeRoutine; }
    bool HasScript() const { return m_pConfig != nullptr; }

    int GetMinIdleTimeMS() const;
    int GetMaxIdleTimeMS() const;
    int GetMinAlertTimeMS() const;
    int GetMaxAlertTimeMS() const;
    int GetEscapeRoutinesCount() const;
    // Strings of the script (the reader's): null when the key is missing.
    const char* GetDummyName() const;
    const char* GetDummyAnimName() const;
    const char* GetHitedDummyName() const;
    const char* GetHitedDummyAnimName() const;

private:
    int Integer(const char* key) const;
    // The key with the routine's digit after it.
    const char* RoutineString(const char* prefix) const;

    int m_escapeRoutine;
    char m_routineDigit[2];
    ConfigReader* m_pConfig;
};
