// The task board: the daily, guild and standing task lists, each task with its progress and
// prize, and the daily and the guild chest that enough claimed tasks open.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "items/card/items_detail_manager.h"
#include "items/widgets/equipment_slot.h"
#include "session/hub/ask_again.h"
#include "session/hub/request_lock.h"

namespace craterwind::social {

class TaskManager;

// The payloads of the task board.
struct TaskData {
  int listId = 0;
  CRATERWIND_KEYS(listId);
};
struct TaskDataClaim {
  int listId = 0;
  int taskType = 0;
  CRATERWIND_KEYS(listId, taskType);
};

// One task.
class ListTask : public Behaviour {
 public:
  Ref<TaskManager> taskManager;
  int TypeTask = 0;  // the list
  int ListId = 0;    // within the list, from 1
  std::string Titlestr, NumbStr;
  int ClaimStatus = 0;  // 1 claimed
  int PrizeType = 0;    // 0 an item
  int PrizeCount = 0;
  float sldvalue = 0, sldmaxvalue = 0;
  items::Item item;

  void StartList();
  void ClaimTask();
  // The claim went through.
  void MarkClaimed();

 private:
  void OnCreate() override;

  Bound<items::EquipmentSlot> equipmentSlot{this, "equipmentSlot"};
  Bound<ui::Image> prizeObj{this, "prizeObj"};
  Bound<ui::Text> Prizetxt{this, "Prizetxt"};
  Bound<ui::Button> ClaimBtn{this, "ClaimBtn"};
  Bound<Object> DoneIMG{this, "DoneIMG"};
  Bound<Object> Alarm{this, "Alarm"};
  Bound<ui::Slider> TaskSLider{this, "TaskSLider"};
  Bound<ui::Text> Titletxt{this, "Titletxt"};
  Bound<ui::Text> Numbtxt{this, "Numbtxt"};
};

// The daily or the guild chest.
struct TaskChest {
  int need = 0, claimed = 0, status = 0;  // status 1 when opened
  int ahead = 0;                          // claims counted before their answers
  Ref<ui::Slider> slider;
  Ref<ui::Button> button;
  Ref<Object> done;
  Ref<Object> shut, open;  // the chest's pictures before and after it is claimed
  Ref<ui::Text> text;
  Ref<items::EquipmentSlot> slot;

  void Check();
  void Count();
  void ShowOpened(bool opened);
};

class TaskManager : public Behaviour {
 public:
  static constexpr int lists = 4;
  static constexpr int dailyChest = 1;  // the chest buttons' list ids, echoed as "Type"
  static constexpr int guildChest = 2;

  int dMax = 0, gMax = 0;

  void OpenTask();
  void OpenList(int list);
  void OpenTaskData(const net::Json& data);
  void ClaimTask(int listId, int taskType, ListTask& row);
  void ClaimDaily(int chest);
  void ClaimDailySuccess();
  void ClaimGuildSuccess();
  // The prize's card lies beside the board, not over it, and goes with it.
  void CloseTask() {
    TaskPanel->Hide();
    ItemDetail->CloseEquipDetail();
  }
  // Shows a prize on the card, to look at only: a picture alone does not say what it is.
  void Inspect(const items::Item& item) { ItemDetail->LoadStart(item, {.isInShop = true}); }

 private:
  // A claim of a task or a chest that the backend has not answered yet. The backend answers a
  // player's requests in the order they were sent, so each answer belongs to the oldest claim.
  struct Claim {
    bool task = false;        // or a chest
    Ref<ListTask> row;        // the task's, while the list is shown
    int chest = -1;           // the list whose chest a task claim counts toward, if any
    bool ahead = false;       // counted on that chest before its answer, until a give-up
    std::int64_t number = 0;  // among all that the locks have asked, as the backend answers
  };

  struct TaskInfo;

  void OnCreate() override;
  static TaskInfo ReadTaskInfo(const net::Json& data, int rowCount);
  void TakeCounts(const TaskInfo& info);
  void ShowRows(int list, const TaskInfo& info);
  void ShowChests(const TaskInfo& info);
  void Answered(bool made, bool task);
  void Recount();
  // Asks again for the list that an open board shows.
  void ReopenList();
  // The line over the tasks of that list.
  void ShowHint(int list);
  TaskChest& Chest(int list) { return list == 1 ? guild : daily; }
  // The list of the tab on show.
  int ShownList() const;

  Bound<Object> TaskPanel{this, "TaskPanel"};
  Bound<Object> DailyPanel{this, "DailyPanel"};
  Bound<Object> GuildPanel{this, "GuildPanel"};
  Bound<session::RequestLock> BlockPanel{this, "BlockPanel"};
  Bound<session::AskAgain> tasksAgain{this, "tasksAgain"};
  Bound<ui::Text> taskHint{this, "taskHint"};
  Bound<items::ItemsDetailManager> ItemDetail{this, "taskCard"};
  std::array<Ref<ui::Scroll>, lists> TListPos;
  std::array<Ref<Object>, lists> TList;
  std::array<Ref<ui::Toggle>, lists> TListFocus;
  std::array<Ref<ui::Text>, 8> dailyTxt;
  TaskChest daily, guild;
  std::deque<Claim> claimsOut;  // oldest first
  bool ownNotice = false;       // the success notice of an answer, which takes no claim back
};

}  // namespace craterwind::social
