#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/EventId.h"
#include "game/core/bus/fwd.h"
#include "game/data/OrderedMap.h"
#include "game/hud/panels/StatTableRow.h"

class ActivatedUpDownButton;
class Counter;
class PlayerStat;

// The priced look of one respawn bonus: a blocked bonus keeps the price it was bought for.
struct StatTableBonusBuyingInfo {
    engine::Ref<engine::ui::Label> priceLabel;
    engine::Ref<ActivatedUpDownButton> button;
    int32_t price = 0;
    bool blocked = false;
    bool loading = false;

    void SetPrice(int32_t value);
    void SetBlocked(bool value);
    void SetLoading(bool value);
    void Refresh();
};

// One row chosen for a column: the player, the rank shown, and the buffer row it takes (none: the own row).
struct StatTableRowPick {
    PlayerStat* player = nullptr;
    int32_t rank = 0;
    std::optional<int> bufferRow;
};

// The score table over the battle: every player's rank, name, score, kills and deaths in team columns (or
// one column in deathmatch), with a lower part for each of its states: the respawn countdown and the
// respawn purchases after the own ship sank, leaving or going back while the battle runs, the countdown
// before leaving, and the result at the end.
class StatTable : public engine::Script {
public:
    struct State;
    enum class TableState : int32_t { AfterDeath = 0, Quit = 1, BattleEnd = 2, ExitWaiting = 3, None = 4 };
    enum class RowType : int32_t { Own = 0, Friend = 1, Enemy = 2 };
    using Statistics = OrderedMap<int, std::shared_ptr<PlayerStat>>;
    using BonusBuyingInfo = StatTableBonusBuyingInfo;

    static constexpr int32_t NO_RANK = 99;

    engine::Ref<engine::GameObject> afterDeathPart;
    engine::Ref<engine::GameObject> quitPart;
    engine::Ref<engine::GameObject> waitingExitPart;
    engine::Ref<engine::GameObject> battleEndPart;
    engine::Ref<Counter> counter;
    engine::Ref<Counter> exitCounter;
    std::vector<engine::Ref<engine::GameObject>> objectsActivatedIfNewbieSandBox;
    std::vector<engine::Ref<engine::GameObject>> objectsActivatedIfVip;
    std::vector<engine::Ref<engine::GameObject>> objectsDisactivatedIfVip;
    std::vector<engine::Ref<engine::GameObject>> objectsActivatedIfDeathmatch;
    std::vector<engine::Ref<engine::GameObject>> objectsActivatedIfTeamMode;
    engine::Ref<ActivatedUpDownButton> btnHasten;
    engine::Ref<ActivatedUpDownButton> btnBuyBonusAttack;
    engine::Ref<ActivatedUpDownButton> btnBuyBonusReload;
    engine::Ref<engine::ui::Label> lblHastenRespawnPrice;
    engine::Ref<engine::ui::Label> lblAttackBonusPrice;
    engine::Ref<engine::ui::Label> lblReloadBonusPrice;
    engine::Ref<engine::ui::Label> lblHeader;
    engine::Ref<engine::ui::Label> lblMyTeamScore;
    engine::Ref<engine::ui::Label> lblEnemyTeamScore;
    // The buttons of the lower parts.
    engine::Ref<engine::ui::Button> btnBackToGame;
    engine::Ref<engine::ui::Button> btnExitToHangar;
    engine::Ref<engine::ui::Button> btnQuitCancel;
    engine::Ref<engine::ui::Button> btnEnd;
    engine::Ref<engine::ui::Button> btnShare;

    engine::Ref<StatTableRow> ownRowPrefab;
    engine::Ref<StatTableRow> friendRowPrefab;
    engine::Ref<StatTableRow> otherRowPrefab;
    engine::Ref<engine::GameObject> friendEmptyRow;
    engine::Ref<engine::GameObject> enemyEmptyRow;
    float rowSpacing = 0;
    engine::Ref<engine::Transform> tableBody;
    engine::Ref<engine::Transform> tableBody2;

    static StatTable* Instance();
    // The table must exist; the own id is not read.
    static void Show(const Statistics& statistics, int ownId, TableState state);
    static void Hide();
    static void Refresh(const Statistics& statistics);
    static bool OnScreen();
    static TableState GetState();
    static bool IsFreeSandboxRespawn();
    static int32_t MyVehicleRank();
    static void SetMyVehicleRank(int32_t value);
    static bool IsEnoughPlayers();
    static void SetIsEnoughPlayers(bool value);
    // Raised when the respawn countdown ends, naturally or hastened; cleared with the table.
    static engine::Event<>& OnStopRespawnCounter();

    // The players of one column in the table's order, the rows they take and the ranks they show: the own
    // player always has a row, in the last slot when ranked below it.
    static std::vector<StatTableRowPick> PickRows(const std::vector<PlayerStat*>& ordered, int32_t team,
                                                  int32_t myPlayerId, int count, bool hasOwnStat);
    // By team, then score and kills downwards and deaths upwards; ties keep their order.
    static std::vector<PlayerStat*> OrderTeam(const Statistics& statistics);
    static std::vector<PlayerStat*> OrderDeathmatch(const Statistics& statistics);

    virtual float RowSpacing() const { return rowSpacing; }
    virtual void Init(EventId id, EventInfo* info);
    virtual void InitStatTableRow(StatTableRow& row, PlayerStat& player, int count, int rank,
                                  int statTableRowNum);

    // Button presses.
    void OnHasten(engine::GameObject* item);
    void OnBuyBonusClick(engine::GameObject* item);
    void OnBackToGameClick(engine::GameObject* item);
    void OnExitToHangarClick();
    void QuitCancel();
    void OnEndClick();
    // Posts the table's picture to the player's network once the frame is drawn.
    void OnShareButtonPress();
    void SetLoading(bool flag);

    TableState CurrentState() const { return state; }
    StatTableRow* MainRow() const { return mainRow.get(); }
    const std::vector<engine::Ref<StatTableRow>>& FriendRows() const { return friendRows; }
    const std::vector<engine::Ref<StatTableRow>>& EnemyRows() const { return enemyRows; }
    const std::vector<engine::Ref<engine::GameObject>>& FriendEmptyRows() const { return friendEmptyRows; }
    const std::vector<engine::Ref<engine::GameObject>>& EnemyEmptyRows() const { return enemyEmptyRows; }
    float RowHeight() const { return rowHeight; }
    int32_t CurrentBonusPrice() const { return currentBonusPrice; }
    const BonusBuyingInfo& BuyAttack() const { return buyAttack; }
    const BonusBuyingInfo& BuyReload() const { return buyReload; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void PerformShow(const Statistics& statistics, TableState newState);
    void FillRows(const Statistics& statistics);
    void FillRowsTeam(const Statistics& statistics);
    void FillRowsDM(const Statistics& statistics);
    int FillRowsSpecial(const std::vector<PlayerStat*>& ordered, std::vector<engine::Ref<StatTableRow>>& rows,
                        int count, bool hasOwnStat);
    static void FillEmptyRows(const std::vector<engine::Ref<engine::GameObject>>& fillers, int from);
    static void ClearRows(const std::vector<engine::Ref<StatTableRow>>& rows);
    StatTableRow* MakeRow(const StatTableRow* prefab, engine::Transform* parent);
    void MakeRowBuffers();
    void ShowTeamScores();
    void RefreshBonusButtons();
    bool HastenIsFree() const;
    void StopRespawnCounter();
    void OnExitCounterStop();
    void BindButtons(bool bind);
    void Subscribe(bool on);
    void OnJoinedRoom(EventInfo_SimpleEvent&);
    void OnMyTankRespawned(EventInfo_SimpleEvent&);
    void BeforeReconnect(EventInfo_SimpleEvent&);
    void OnTroubleDiconnect(EventInfo_SimpleEvent&);
    void OnTeamScoreChanged(EventInfo_SimpleEvent&);
    void OnExitToHangarPress(engine::GameObject*) { OnExitToHangarClick(); }
    void OnQuitCancelPress(engine::GameObject*) { QuitCancel(); }
    void OnEndPress(engine::GameObject*) { OnEndClick(); }
    void OnSharePress(engine::GameObject*) { OnShareButtonPress(); }
    engine::Routine Share();

    // The network may keep showing a posted picture.
    std::vector<std::shared_ptr<engine::Texture2D>> postedPictures;
    bool initiated = false;
    bool onScreen = false;
    TableState state = TableState::AfterDeath;
    BonusBuyingInfo buyAttack;
    BonusBuyingInfo buyReload;
    bool bonusBought = false;
    bool waitingForExit = false;
    int32_t currentBonusPrice = 0;
    bool isLoading = false;
    engine::Ref<StatTableRow> mainRow;
    std::vector<engine::Ref<StatTableRow>> friendRows;
    std::vector<engine::Ref<StatTableRow>> enemyRows;
    std::vector<engine::Ref<engine::GameObject>> friendEmptyRows;
    std::vector<engine::Ref<engine::GameObject>> enemyEmptyRows;
    float rowHeight = 0;
};
