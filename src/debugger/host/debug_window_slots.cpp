#include "debugger/flags/flag_windows.h"
#include "debugger/flags/position_windows.h"
#include "debugger/flags/quick_save_window.h"
#include "debugger/flags/read_flag_windows.h"
#include "debugger/host/debug_window.h"
#include "debugger/host/list_windows.h"
#include "debugger/objects/obj_info_windows.h"
#include "debugger/pictures/bank_preview.h"
#include "debugger/pictures/cg_table_windows.h"
#include "debugger/pictures/debug_capture.h"
#include "debugger/pictures/grp_stack_window.h"
#include "debugger/pictures/serial_pdt_views.h"
#include "debugger/source/source_debugger.h"
#include "debugger/state/call_stack_window.h"
#include "debugger/state/count_info.h"
#include "debugger/state/debug_msg_window.h"
#include "debugger/state/game_info.h"
#include "debugger/state/msg_win_info.h"
#include "debugger/state/sound_windows.h"
#include "debugger/state/state_windows.h"

namespace sf {

// The slots in their numbering. The windows' units give their procedures, refreshes and close
// steps here as they are built.
DebugWindowSlotEntry DebugWindowSlot[kDebugWindowSlots] = {
    {"\x83\x56\x83\x58\x83\x65\x83\x80\x8f\xee\x95\xf1", 316, 10000,
     DebugListWindowProc<InitSystemInfo>, DebugListRefreshEntry<RefreshSystemInfo>,
     nullptr},  // 0 システム情報
    {"\x83\x74\x83\x89\x83\x4f\x82\x4f", 319, 10046, FlagWindowProc, nullptr,
     nullptr},  // 1 フラグ０
    {"\x83\x74\x83\x89\x83\x4f\x82\x50", 319, 10047, FlagWindowProc, nullptr,
     nullptr},  // 2 フラグ１
    {"\x83\x74\x83\x89\x83\x4f\x82\x51", 319, 10048, FlagWindowProc, nullptr,
     nullptr},  // 3 フラグ２
    {"\x83\x74\x83\x89\x83\x4f\x82\x52", 319, 10049, FlagWindowProc, nullptr,
     nullptr},  // 4 フラグ３
    {"\x83\x74\x83\x89\x83\x4f\x82\x53", 319, 10050, FlagWindowProc, nullptr,
     nullptr},  // 5 フラグ４
    {"\x83\x74\x83\x89\x83\x4f\x82\x54", 319, 10051, FlagWindowProc, nullptr,
     nullptr},  // 6 フラグ５
    {"\x83\x74\x83\x89\x83\x4f\x82\x55", 319, 10052, FlagWindowProc, nullptr,
     nullptr},  // 7 フラグ６
    {"\x83\x74\x83\x89\x83\x4f\x82\x56", 319, 10053, FlagWindowProc, nullptr,
     nullptr},  // 8 フラグ７
    {"\x83\x74\x83\x89\x83\x4f\x82\x57", 319, 10054, FlagWindowProc, nullptr,
     nullptr},  // 9 フラグ８
    {"\x83\x74\x83\x89\x83\x4f\x82\x58", 319, 10055, FlagWindowProc, nullptr,
     nullptr},  // 10 フラグ９
    {"\x83\x66\x83\x6f\x83\x62\x83\x4f\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57", 318, 10001,
     DebugMsgWindowProc, nullptr, nullptr},  // 11 デバッグメッセージ
    {"\x8e\xc0\x8d\x73\x88\xca\x92\x75", 316, 10002, DebugListWindowProc<InitExecPosition>,
     DebugListRefreshEntry<RefreshExecPosition>, nullptr},  // 12 実行位置
    {"\x83\x51\x81\x5b\x83\x80\x8f\xee\x95\xf1", 316, 10003, DebugListWindowProc<InitGameInfo>,
     DebugListRefreshEntry<RefreshGameInfo>, nullptr},  // 13 ゲーム情報
    {"\x83\x4f\x83\x89\x83\x74\x83\x42\x83\x62\x83\x4e\x83\x58\x83\x5e\x83\x62\x83\x4e", 316, 10004,
     DebugListWindowProc<InitGrpStackWindow>, RefreshGrpStackWindowSlot,
     nullptr},  // 14 グラフィックスタック
    {"\x83\x52\x81\x5b\x83\x8b\x83\x58\x83\x5e\x83\x62\x83\x4e", 316, 10005,
     DebugListWindowProc<InitCallStackWindow>, RefreshCallStackWindow,
     nullptr},  // 15 コールスタック
    {"\x83\x54\x83\x45\x83\x93\x83\x68\x8f\xee\x95\xf1", 316, 10006,
     DebugListWindowProc<InitSoundInfo>, DebugListRefreshEntry<RefreshSoundInfo>,
     nullptr},  // 16 サウンド情報
    {"\x83\x56\x83\x8a\x83\x41\x83\x8b\x82\x6f\x82\x63\x82\x73\x8f\xee\x95\xf1", 316, 10007,
     DebugListWindowProc<InitSerialPdtInfo>, DebugListRefreshEntry<RefreshSerialPdtInfo>,
     nullptr},  // 17 シリアルＰＤＴ情報
    {"\x83\x56\x83\x58\x83\x65\x83\x80\x83\x52\x83\x7d\x83\x93\x83\x68\x83\x81\x83\x6a\x83\x85\x81"
     "\x5b\x8f\xee\x95\xf1",
     316, 10008, DebugListWindowProc<InitSysComMenuInfo>,
     DebugListRefreshEntry<RefreshSysComMenuInfo>, nullptr},  // 18 システムコマンドメニュー情報
    {"\x83\x7d\x83\x45\x83\x58\x8d\xc0\x95\x57", 316, 10009,
     DebugListWindowProc<InitMousePosWindow>, DebugListRefreshEntry<RefreshMousePosWindow>,
     nullptr},  // 19 マウス座標
    {"\x83\x74\x83\x8c\x81\x5b\x83\x80\x8f\xee\x95\xf1", 316, 10010,
     DebugListWindowProc<InitFrameInfo>, DebugListRefreshEntry<RefreshFrameInfo>,
     nullptr},  // 20 フレーム情報
    {"\x82\x64\x82\x77\x83\x74\x83\x8c\x81\x5b\x83\x80\x8f\xee\x95\xf1", 316, 10011,
     DebugListWindowProc<InitFrameInfo>, DebugListRefreshEntry<RefreshExFrameInfo>,
     nullptr},  // 21 ＥＸフレーム情報
    {"\x90\xe6\x93\xc7\x82\xdd\x94\x77\x8c\x69\x8f\xee\x95\xf1", 316, 10012,
     DebugListWindowProc<InitPrefetchHaikeiInfo>, DebugListRefreshEntry<RefreshPrefetchHaikeiInfo>,
     nullptr},  // 22 先読み背景情報
    {"\x83\x49\x83\x75\x83\x57\x83\x46\x83\x4e\x83\x67\x8f\xee\x95\xf1", 321, 10013,
     ObjInfoWindowProc, RefreshObjInfoWindow, CloseObjInfoWindow},  // 23 オブジェクト情報
    {"\x83\x4a\x83\x45\x83\x93\x83\x67\x8f\xee\x95\xf1", 316, 10014,
     DebugListWindowProc<InitCountInfo>, DebugListRefreshEntry<RefreshCountInfo>,
     nullptr},  // 24 カウント情報
    {"\x82\x64\x82\x77\x83\x4a\x83\x45\x83\x93\x83\x67\x8f\xee\x95\xf1", 316, 10015,
     DebugListWindowProc<InitCountInfo>, DebugListRefreshEntry<RefreshExCountInfo>,
     nullptr},  // 25 ＥＸカウント情報
    {"\x83\x4f\x83\x89\x83\x74\x83\x42\x83\x62\x83\x4e\x83\x6f\x83\x93\x83\x4e", 320, 10016,
     GrpBankWindowProc, nullptr, CloseGrpBankWindow},  // 26 グラフィックバンク
    {"\x83\x67\x81\x5b\x83\x93\x83\x4a\x81\x5b\x83\x75\x8f\xee\x95\xf1", 316, 10017,
     DebugListWindowProc<InitToneCurveInfo>, DebugListRefreshEntry<RefreshToneCurveInfo>,
     nullptr},  // 27 トーンカーブ情報
    {"\x83\x4c\x83\x83\x83\x76\x83\x60\x83\x83\x81\x5b\x91\x80\x8d\xec\x83\x45\x83\x42\x83\x93\x83"
     "\x68\x83\x45",
     317, 10018, CaptureWindowProc, nullptr, CloseCaptureWindow},  // 28 キャプチャー操作ウィンドウ
    {"\x82\x62\x82\x66\x83\x65\x81\x5b\x83\x75\x83\x8b\x8f\xee\x95\xf1", 316, 10019,
     DebugListWindowProc<InitCgTableInfo>, DebugListRefreshEntry<RefreshCgTableInfo>,
     CloseCgTableWindow},  // 29 ＣＧテーブル情報
    {"\x83\x4e\x83\x43\x83\x62\x83\x4e "
     "\x81\x75\x83\x5a\x81\x5b\x83\x75\x81\x5e\x83\x8d\x81\x5b\x83\x68\x81\x76 "
     "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45",
     323, 10020, QuickSaveWindowProc, nullptr,
     nullptr},  // 30 クイック 「セーブ／ロード」 ウィンドウ
    {"\x83\x5c\x81\x5b\x83\x58\x83\x66\x83\x6f\x83\x62\x83\x4b", 325, 10021, SourceDebuggerProc,
     nullptr, CloseSourceDebugger},  // 31 ソースデバッガ
    {"\x83\x52\x81\x5b\x83\x8b\x95\xcf\x90\x94", 316, 10022, DebugListWindowProc<InitCallVarInfo>,
     DebugListRefreshEntry<RefreshCallVarInfo>, nullptr},  // 32 コール変数
    {"\x83\x74\x83\x89\x83\x4f"
     "10",
     319, 10056, FlagWindowProc, nullptr, nullptr},  // 33 フラグ10
    {"\x83\x74\x83\x89\x83\x4f"
     "11",
     319, 10057, FlagWindowProc, nullptr, nullptr},  // 34 フラグ11
    {"\x83\x74\x83\x89\x83\x4f"
     "12",
     319, 10058, FlagWindowProc, nullptr, nullptr},  // 35 フラグ12
    {"\x83\x74\x83\x89\x83\x4f"
     "13",
     319, 10059, FlagWindowProc, nullptr, nullptr},  // 36 フラグ13
    {"\x83\x74\x83\x89\x83\x4f"
     "14",
     319, 10060, FlagWindowProc, nullptr, nullptr},  // 37 フラグ14
    {"\x83\x74\x83\x89\x83\x4f"
     "15",
     319, 10061, FlagWindowProc, nullptr, nullptr},  // 38 フラグ15
    {"\x83\x74\x83\x89\x83\x4f"
     "16",
     319, 10062, FlagWindowProc, nullptr, nullptr},  // 39 フラグ16
    {"\x83\x74\x83\x89\x83\x4f"
     "17",
     319, 10063, FlagWindowProc, nullptr, nullptr},  // 40 フラグ17
    {"\x83\x74\x83\x89\x83\x4f"
     "18",
     319, 10064, FlagWindowProc, nullptr, nullptr},  // 41 フラグ18
    {"\x83\x74\x83\x89\x83\x4f"
     "19",
     319, 10065, FlagWindowProc, nullptr, nullptr},  // 42 フラグ19
    {"\x90\xe6\x93\xc7\x82\xdd\x89\xe6\x91\x9c\x8f\xee\x95\xf1", 316, 10023,
     DebugListWindowProc<InitPrefetchImageInfo>, DebugListRefreshEntry<RefreshPrefetchImageInfo>,
     nullptr},  // 43 先読み画像情報
    {"\x90\xe6\x93\xc7\x82\xdd\x82\x6f\x82\x62\x82\x6c\x8f\xee\x95\xf1", 316, 10024,
     DebugListWindowProc<InitPrefetchPcmInfo>, DebugListRefreshEntry<RefreshPrefetchPcmInfo>,
     nullptr},  // 44 先読みＰＣＭ情報
    {nullptr, 322, 0, ChildInfoWindowProc, RefreshChildInfoWindow, nullptr},  // 45
    {"\x8a\xf9\x93\xc7\x83\x74\x83\x89\x83\x4f\x8f\xee\x95\xf1 "
     "\x81\x69\x83\x74\x83\x89\x83\x4f\x83\x8a\x83\x58\x83\x67\x82\xf0\x83\x5f\x83\x75\x83\x8b\x83"
     "\x4e\x83\x8a\x83\x62\x83\x4e\x82\xc5\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8a\x4a\x82\xab"
     "\x82\xdc\x82\xb7\x81\x6a",
     324, 10025, ReadFlagInfoWindowProc, nullptr,
     CloseReadFlagInfoWindow},  // 46 既読フラグ情報
                                // （フラグリストをダブルクリックでファイルを開きます）
    {nullptr, 316, 10026, SaveHistoryWindowProc, nullptr, nullptr},  // 47
    {"\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x8f\xee\x95"
     "\xf1",
     349, 10027, MsgWinInfoWindowProc, DebugListRefreshEntry<RefreshMsgWinInfo>,
     nullptr},  // 48 メッセージウィンドウ情報
    {"\x83\x4c\x83\x83\x83\x89\x83\x4e\x83\x5e\x81\x5b\x89\xb9\x90\xba\x8f\xee\x95\xf1", 316, 10130,
     DebugListWindowProc<InitCharVoiceInfo>, DebugListRefreshEntry<RefreshCharVoiceInfo>,
     nullptr},  // 49 キャラクター音声情報
    {"\x83\x5a\x81\x5b\x83\x75\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x8f\xee\x95\xf1", 354, 10131,
     SaveMessageWindowProc, DebugListRefreshEntry<RefreshSaveMessageInfo>,
     nullptr},  // 50 セーブメッセージ情報
    {"\x82\x62\x82\x66\x83\x65\x81\x5b\x83\x75\x83\x8b\x8f\xee\x95\xf1 "
     "\x81\x69\x83\x4f\x83\x8b\x81\x5b\x83\x76\x8f\xee\x95\xf1\x81\x6a "
     "\x81\x69\x81\xa6\x83\x4f\x83\x8b\x81\x5b\x83\x76\x8f\x87\x82\xc9\x95\xc0\x82\xd7\x95\xcf\x82"
     "\xa6\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x6a",
     316, 10133, DebugListWindowProc<InitCgTableGroupInfo>,
     DebugListRefreshEntry<RefreshCgTableGroupInfo>,
     CloseCgTableWindow},  // 51 ＣＧテーブル情報 （グループ情報） （※グループ順に並べ変えています）
    {nullptr, 0, 0, nullptr, nullptr, nullptr},  // 52
    {nullptr, 0, 0, nullptr, nullptr, nullptr},  // 53
    {nullptr, 0, 0, nullptr, nullptr, nullptr},  // 54
    {nullptr, 0, 0, nullptr, nullptr, nullptr},  // 55
    {nullptr, 0, 0, nullptr, nullptr, nullptr},  // 56
    {nullptr, 0, 0, nullptr, nullptr, nullptr},  // 57
    {nullptr, 0, 0, nullptr, nullptr, nullptr},  // 58
    {nullptr, 0, 0, nullptr, nullptr, nullptr},  // 59
    {nullptr, 0, 0, nullptr, nullptr, nullptr},  // 60
    {nullptr, 0, 0, nullptr, nullptr, nullptr},  // 61
    {nullptr, 0, 0, nullptr, nullptr, nullptr},  // 62
    {nullptr, 0, 0, nullptr, nullptr, nullptr},  // 63
};

}  // namespace sf
