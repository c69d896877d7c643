#pragma once
// Tables of the online service: NetCatalog lists the items of the shop
// catalogue with their assets and dependent items, NetDatabase runs one of the
// service's table queries and returns rows of integers and texts, NetPromote
// lists promotion trailers with their descriptions, images and sounds.
#include "net/NetHttp.h"

#include "platform/text/CStrWChar.h"

#include <cstdint>

#define NETCATALOG_PHP "catalog_1_0.php"
#define NETDATABASE_PHP "database_1_0.php"
#define NETPROMOTE_PHP "promote_1_0.php"
#define CDAYS "cdays"
#define UNIQUEID "uniqid"
#define DATABASESTATEMENT "stmt"
#define DATABASEFIELDS "flds"
#define DATABASECONDITION "cond"
#define DATABASEADDITIONAL "add"
#define HANDSETID "hid"
#define SCREENX "x"
#define SCREENY "y"
#define CTRAILERS "trl"
#define EXCLUDE "excl"
#define CARRIER "carrier"
#define SUPPORTS_2D "2d"
#define SUPPORTS_3D "3d"
#define PROMOTE_VERSION "pver"

class NetCatalog : public NetHttpMemory {
public:
    NetCatalog();
    explicit NetCatalog(const CStrWChar& applicationId);
    ~NetCatalog() override;

    int submit(int levelId, int days);
    int submitForSingleItem(int levelId, int uniqueId);
    int processTransactionResult() override;

    int getCountStockItems() const { return m_result ? m_count : NET_ERROR_NO_RESULT; }
    CStrWChar getName(int item);
    CStrWChar getDescription(int item);
    CStrWChar getPreviewURL(int item);
    int getTypeIdentifier(int item);
    int getCost(int item);
    int isAvailable(int item);
    int getCountStockItemDependents(int item);
    // Dependent -1: the item's own value; 0 or more: that dependent's.
    CStrWChar getAssetURL(int item, int dependent);
    int getUniqueIdentifier(int item, int dependent);

    struct Dependent {
        CStrWChar assetUrl;
        int32_t uniqueId = 0;
    };
    struct Item {
        CStrWChar name, description, previewUrl, assetUrl;
        int32_t typeId = 0, uniqueId = 0, cost = 0, available = 0, dependentCount = 0;
        Dependent* dependents = nullptr;
        ~Item() { delete[] dependents; }
    };

private:
    void clear();
    // The item, or null with the last error set.
    const Item* at(int item);

    unsigned char m_result;
    Item* m_pItems;
    int32_t m_count;
};

class NetDatabase : public NetHttpMemory {
public:
    // The queries the database script runs; the server defines their numbers.
    enum STATEMENT { STATEMENT_SELECT = 0, STATEMENT_INSERT = 1, STATEMENT_UPDATE = 2, STATEMENT_DELETE = 3 };
    static constexpr int kColumns = 8;

    NetDatabase();
    explicit NetDatabase(const CStrWChar& applicationId);
    ~NetDatabase() override;

    // Sends the statement's number and the three texts as escaped values, each
    // only when not empty; the field list must be names joined by "," (-197
    // otherwise, without sending). 0 or that error.
    int submit(int levelId, STATEMENT statement, const CStrWChar& fields, const CStrWChar& condition,
               const CStrWChar& additional);
    int processTransactionResult() override;

    int getCRecords() const { return m_result ? m_count : NET_ERROR_NO_RESULT; }
    int getIntValue(int row, int column);
    CStrWChar getStrValue(int row, int column);

private:
    struct Row {
        int32_t values[kColumns] = {};
        CStrWChar texts[kColumns];
    };

    unsigned char m_result;
    Row* m_pRows;
    int32_t m_count;
};

class NetPromote : public NetHttpMemory {
public:
    static constexpr int kMaxSounds = 10;

    explicit NetPromote(const CStrWChar& version = CStrWChar(), bool supports2D = true, bool supports3D = true);
    NetPromote(const CStrWChar& applicationId, const CStrWChar& version, bool supports2D, bool supports3D);
    ~NetPromote() override;

    int submit(const CStrWChar& handsetId, int screenWidth, int screenHeight, int trailers, int excludedCount,
               const int* excludedIds, bool test);
    int processTransactionResult() override;

    int getNumberTrailers() const { return m_result ? m_count : NET_ERROR_NO_RESULT; }
    CStrWChar getName(int trailer);
    CStrWChar getShortDescription(int trailer);
    CStrWChar getLongDescription(int trailer);
    CStrWChar getThumbnailURL(int trailer);
    CStrWChar getScreenshotURL(int trailer, int index);
    CStrWChar getVisualAssetURL(int trailer);
    int getVisualAssetPlayDuration(int trailer);
    CStrWChar getItemID(int trailer);
    int getClassID(int trailer);
    int getTrailerID(int trailer);
    // The sound count, but at most 1.
    int getNumberSounds(int trailer);
    CStrWChar getAudioAssetURL(int trailer, int sound);
    int getAudioAssetStartOffset(int trailer, int sound);
    int getAudioAssetDuration(int trailer, int sound);

    struct Sound {
        CStrWChar url;
        int32_t startOffset = 0, duration = 0;
    };
    struct Trailer {
        CStrWChar name, shortDescription, longDescription, thumbnailUrl, screenshots[3], visualAssetUrl, itemId;
        int32_t playDuration = 0, soundCount = 0, classId = 0, trailerId = 0;
        Sound sounds[kMaxSounds];
    };

private:
    void clear();
    const Trailer* at(int trailer);
    const Sound* sound(int trailer, int index);

    CStrWChar m_version;
    unsigned char m_supports2D;
    unsigned char m_supports3D;
    unsigned char m_result;
    Trailer* m_pTrailers;
    int32_t m_count;
};
