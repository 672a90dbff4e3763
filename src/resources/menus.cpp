/*
 * Turns flat tables of menu lines into nested menu trees and finds a command in such a tree by its
 * id. LoadMenuResource picks a table, BuildLevel walks it once and recurses for each popup, and
 * the caller gets a tree of its own, so changing that tree leaves the tables as they were. Three
 * of the menus come from the same table: it is built whole and then cut by popup position, which
 * makes the order of its depth 0 lines significant. FindMenuItemById works on the finished tree
 * and does not look at the tables.
 */
#include "resources/menus.h"

#include <iterator>

namespace sf {

namespace {

// A line of a menu: its depth, its id (0 a popup whose items follow one level deeper, -1 a
// separator) and its caption.
struct MenuResourceLine {
  // Counts from 0 for the menu bar. It may rise by one only, and only right after a line with id
  // 0; BuildLevel stops at a depth it does not expect, so a wrong value at the outermost level
  // would drop the rest of the table without an error.
  int depth;
  // Commands have positive ids. The sign and the zero are tested in BuildLevel, so neither 0 nor a
  // negative number can serve as a command id.
  int id;
  // Shift-JIS, and null on separators. A hex escape takes in all hex digits after it, so a caption
  // such as "\x83\x4f" followed by "10" is split into two literals; written as one, the last
  // escape would be read as \x4f10.
  const char* caption;
};

// The six depth 0 lines are the popups that LoadMenuResource counts from the front, so a popup
// added or moved here changes what the shorter menus contain. The ids do not follow the display
// order: 10119 to 10122 stand between 10114 and 10115. They are not all unique either, since 10076
// appears under both of the first two popups.
constexpr MenuResourceLine kMenu201[] = {
    {0, 0, "\xcc\xa7\xb2\xd9"},                                      // ﾌｧｲﾙ
    {1, 10076, "\x82\xbe\x82\xdd\x81\x5b"},                          // だみー
    {0, 0, "\x8a\xc2\x8b\xab\x90\xdd\x92\xe8"},                      // 環境設定
    {1, 10076, "\x82\xbe\x82\xdd\x81\x5b"},                          // だみー
    {0, 0, "\xbc\xbd\xc3\xd1"},                                      // ｼｽﾃﾑ
    {1, 10077, "\x83\x74\x83\x48\x83\x93\x83\x67\x95\xcf\x8d\x58"},  // フォント変更
    {1, -1, nullptr},
    {1, 0, "\x82\x62\x82\x6f\x82\x74\x95\x89\x89\xd7"},  // ＣＰＵ負荷
    {2, 10080, "\x95\x89\x89\xd7\x82\xc8\x82\xb5"},      // 負荷なし
    {2, 10081, "\x82\x56\x81\x5e\x82\x57 MHz"},          // ７／８ MHz
    {2, 10082, "\x82\x52\x81\x5e\x82\x53 MHz"},          // ３／４ MHz
    {2, 10083, "\x82\x54\x81\x5e\x82\x57 MHz"},          // ５／８ MHz
    {2, 10084, "\x82\x50\x81\x5e\x82\x51 MHz"},          // １／２ MHz
    {2, 10085, "\x82\x50\x81\x5e\x82\x52 MHz"},          // １／３ MHz
    {2, 10086, "\x82\x50\x81\x5e\x82\x53 MHz"},          // １／４ MHz
    {2, 10087, "\x82\x50\x81\x5e\x82\x54 MHz"},          // １／５ MHz
    {2, 10088, "\x82\x50\x81\x5e\x82\x55 MHz"},          // １／６ MHz
    {2, 10089, "\x82\x50\x81\x5e\x82\x56 MHz"},          // １／７ MHz
    {2, 10090, "\x82\x50\x81\x5e\x82\x57 MHz"},          // １／８ MHz
    {2, 10091, "\x82\x50\x81\x5e\x82\x58 MHz"},          // １／９ MHz
    {2, 10092, "\x82\x50\x81\x5e\x82\x50\x82\x4f MHz"},  // １／１０ MHz
    {1, -1, nullptr},
    {1, 10093, "\x8e\xa9\x95\xaa\x82\xf0\x8d\xc5\x97\x44\x90\xe6"},  // 自分を最優先
    {1, 10094,
     "\x91\xbc\x82\xcc\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80\x82\xc6\x8b\xa4\x91\xb6"},  // 他のプログラムと共存
    {1, -1, nullptr},
    {1, 0, "\x83\x54\x83\x45\x83\x93\x83\x68\x8f\x6f\x97\xcd\x8c\x60\x8e\xae"},  // サウンド出力形式
    {2, 10107, "11025 Hz 8 bit \xd3\xc9\xd7\xd9"},   // 11025 Hz 8 bit ﾓﾉﾗﾙ
    {2, 10108, "11025 Hz 16 bit \xd3\xc9\xd7\xd9"},  // 11025 Hz 16 bit ﾓﾉﾗﾙ
    {2, 10109, "11025 Hz 8 bit \xbd\xc3\xda\xb5"},   // 11025 Hz 8 bit ｽﾃﾚｵ
    {2, 10110, "11025 Hz 16 bit \xbd\xc3\xda\xb5"},  // 11025 Hz 16 bit ｽﾃﾚｵ
    {2, 10111, "22050 Hz 8 bit \xd3\xc9\xd7\xd9"},   // 22050 Hz 8 bit ﾓﾉﾗﾙ
    {2, 10112, "22050 Hz 16 bit \xd3\xc9\xd7\xd9"},  // 22050 Hz 16 bit ﾓﾉﾗﾙ
    {2, 10113, "22050 Hz 8 bit \xbd\xc3\xda\xb5"},   // 22050 Hz 8 bit ｽﾃﾚｵ
    {2, 10114, "22050 Hz 16 bit \xbd\xc3\xda\xb5"},  // 22050 Hz 16 bit ｽﾃﾚｵ
    {2, 10119, "44100 Hz 8 bit \xd3\xc9\xd7\xd9"},   // 44100 Hz 8 bit ﾓﾉﾗﾙ
    {2, 10120, "44100 Hz 16 bit \xd3\xc9\xd7\xd9"},  // 44100 Hz 16 bit ﾓﾉﾗﾙ
    {2, 10121, "44100 Hz 8 bit \xbd\xc3\xda\xb5"},   // 44100 Hz 8 bit ｽﾃﾚｵ
    {2, 10122, "44100 Hz 16 bit \xbd\xc3\xda\xb5"},  // 44100 Hz 16 bit ｽﾃﾚｵ
    {2, 10115, "48000 Hz 8 bit \xd3\xc9\xd7\xd9"},   // 48000 Hz 8 bit ﾓﾉﾗﾙ
    {2, 10116, "48000 Hz 16 bit \xd3\xc9\xd7\xd9"},  // 48000 Hz 16 bit ﾓﾉﾗﾙ
    {2, 10117, "48000 Hz 8 bit \xbd\xc3\xda\xb5"},   // 48000 Hz 8 bit ｽﾃﾚｵ
    {2, 10118, "48000 Hz 16 bit \xbd\xc3\xda\xb5"},  // 48000 Hz 16 bit ｽﾃﾚｵ
    {1, -1, nullptr},
    {1, 10123, "\x95\x57\x8f\x80\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45"},  // 標準ウィンドウ
    {1, 10124, "\x82\x50\x82\x54\x82\x4f\x81\x93"},                          // １５０％
    {1, 10125, "\x82\x51\x82\x4f\x82\x4f\x81\x93"},                          // ２００％
    {1, 10126, "\x82\x54\x82\x4f\x81\x93"},                                  // ５０％
    {1, 10127, "\x82\x56\x82\x54\x81\x93"},                                  // ７５％
    {1, 10128, "\xcc\xd9\xbd\xb8\xd8\xb0\xdd"},          // ﾌﾙｽｸﾘｰﾝ
    {1, 10129, "\xbd\xb8\xd8\xb0\xdd\xbb\xb2\xbd\xde"},  // ｽｸﾘｰﾝｻｲｽﾞ
    {1, -1, nullptr},
    {1, 0, "Direct3D"},
    {2, 10074, "\x8e\x67\x97\x70\x82\xb5\x82\xc8\x82\xa2"},  // 使用しない
    {2, 10075, "\x8e\x67\x97\x70\x82\xb7\x82\xe9"},          // 使用する
    {1, 0, "MMX"},
    {2, 10078, "\x8e\x67\x97\x70\x82\xb5\x82\xc8\x82\xa2"},  // 使用しない
    {2, 10079, "\x8e\x67\x97\x70\x82\xb7\x82\xe9"},          // 使用する
    {0, 0, "\xc3\xde\xca\xde\xaf\xb8\xde"},                  // ﾃﾞﾊﾞｯｸﾞ
    {1, 10041, "\x8d\xc5\x8f\x89\x82\xa9\x82\xe7 ( F1 )"},   // 最初から ( F1 )
    {1, 10042, "\x83\x56\x81\x5b\x83\x93\x91\x49\x91\xf0"},  // シーン選択
    {1, 10043, "\x91\x49\x91\xf0\x82\xa9\x82\xe7"},          // 選択から
    {1, -1, nullptr},
    {1, 10033, "\x83\x66\x83\x6f\x83\x62\x83\x4f ( F2 )"},                  // デバッグ ( F2 )
    {1, 10040, "\x8d\xc4\x95\x60\x89\xe6\x83\x7d\x83\x58\x83\x4e ( F4 )"},  // 再描画マスク ( F4 )
    {1, 10045,
     "\xb3\xa8\xdd\xc4\xde\xb3\xce\xde\xc0\xdd \x94\xcd\x88\xcd\x8b\xe9\x8c\x60"},  // ｳｨﾝﾄﾞｳﾎﾞﾀﾝ
                                                                                    // 範囲矩形
    {1, 10135,
     "\xcf\xb3\xbd\xb1\xb8\xbc\xae\xdd\xba\xb0\xd9 \x94\xbd\x89\x9e\x8b\xe9\x8c\x60"},  // ﾏｳｽｱｸｼｮﾝｺｰﾙ
                                                                                        // 反応矩形
    {1, 10031,
     "\xce\xde\xc0\xdd\xb5\xcc\xde\xbc\xde\xaa\xb8\xc4 \x97\xcc\x88\xe6\x8b\xe9\x8c\x60"},  // ﾎﾞﾀﾝｵﾌﾞｼﾞｪｸﾄ
                                                                                            // 領域矩形
    {1, 10035,
     "\xb5\xcc\xde\xbc\xde\xaa\xb8\xc4 \x95\x5c\x8e\xa6\x8b\xe9\x8c\x60"},  // ｵﾌﾞｼﾞｪｸﾄ 表示矩形
    {1, 0, "\xb5\xcc\xde\xbc\xde\xaa\xb8\xc4 \x95\x5c\x8e\xa6"},  // ｵﾌﾞｼﾞｪｸﾄ 表示
    {2, 10036, "\x91\x53\x82\xc4\x95\x5c\x8e\xa6"},               // 全て表示
    {2, 10037,
     "\x82\x6b\x82\x64\x82\x75\x82\x64\x82\x6b \x82\x4f \x82\xcc\x82\xdd"},  // ＬＥＶＥＬ ０ のみ
    {2, 10038,
     "\x82\x6b\x82\x64\x82\x75\x82\x64\x82\x6b \x82\x50 \x81\x60 \x82\x54"},  // ＬＥＶＥＬ １ ～ ５
    {2, 10039, "\x95\x5c\x8e\xa6\x82\xb5\x82\xc8\x82\xa2"},                   // 表示しない
    {1, -1, nullptr},
    {1, 10044, "\x83\x66\x83\x6f\x83\x62\x83\x4f\x90\xdd\x92\xe8"},  // デバッグ設定
    {1, 10034,
     "\x83\x66\x83\x6f\x83\x62\x83\x4f\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x82\xcc\x8f\x6f\x97"
     "\xcd\x90\xdd\x92\xe8"},  // デバッグメッセージの出力設定
    {1, 10032,
     "\x83\x74\x83\x40\x83\x43\x83\x8b\x83\x5a\x83\x62\x83\x67\x82\xcc\x83\x74\x83\x40\x83\x43\x83"
     "\x8b\x83\x60\x83\x46\x83\x62\x83\x4e"},  // ファイルセットのファイルチェック
    {0, 0, "\xb3\xa8\xdd\xc4\xde\xb3"},        // ｳｨﾝﾄﾞｳ
    {1, 10030, "\x8a\x4a\x82\xad\x81\x5e\x95\xc2\x82\xb6\x82\xe9 ( F9 )"},  // 開く／閉じる ( F9 )
    {1, 10029, "\x95\x5c\x8e\xa6\x82\xb7\x82\xe9"},                         // 表示する
    {1, 10028, "\x8f\x89\x8a\xfa\x89\xbb\x82\xb7\x82\xe9"},                 // 初期化する
    {1, 10066,
     "\x82\xb7\x82\xd7\x82\xc4\x82\xcc\x83\x74\x83\x89\x83\x4f\x8f\xee\x95\xf1\x82\xf0\x95\x5c\x8e"
     "\xa6"},  // すべてのフラグ情報を表示
    {1, -1, nullptr},
    {1, 10000, "\x83\x56\x83\x58\x83\x65\x83\x80\x8f\xee\x95\xf1"},  // システム情報
    {1, 10001,
     "\x83\x66\x83\x6f\x83\x62\x83\x4f\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57 ( F8 )"},  // デバッグメッセージ
                                                                                          // ( F8 )
    {1, 10002, "\x8e\xc0\x8d\x73\x88\xca\x92\x75"},          // 実行位置
    {1, 10003, "\x83\x51\x81\x5b\x83\x80\x8f\xee\x95\xf1"},  // ゲーム情報
    {1, 10004,
     "\x83\x4f\x83\x89\x83\x74\x83\x42\x83\x62\x83\x4e\x83\x58\x83\x5e\x83\x62\x83\x4e"},  // グラフィックスタック
    {1, 10005, "\x83\x52\x81\x5b\x83\x8b\x83\x58\x83\x5e\x83\x62\x83\x4e"},  // コールスタック
    {1, 10006, "\x83\x54\x83\x45\x83\x93\x83\x68\x8f\xee\x95\xf1"},          // サウンド情報
    {1, 10007,
     "\x83\x56\x83\x8a\x83\x41\x83\x8b\x82\x6f\x82\x63\x82\x73\x8f\xee\x95\xf1"},  // シリアルＰＤＴ情報
    {1, 10008,
     "\x83\x56\x83\x58\x83\x65\x83\x80\x83\x52\x83\x7d\x83\x93\x83\x68\x83\x81\x83\x6a\x83\x85\x81"
     "\x5b\x8f\xee\x95\xf1"},  // システムコマンドメニュー情報
    {1, 10009, "\x83\x7d\x83\x45\x83\x58\x8d\xc0\x95\x57"},          // マウス座標
    {1, 10010, "\x83\x74\x83\x8c\x81\x5b\x83\x80\x8f\xee\x95\xf1"},  // フレーム情報
    {1, 10011,
     "\x82\x64\x82\x77\x83\x74\x83\x8c\x81\x5b\x83\x80\x8f\xee\x95\xf1"},  // ＥＸフレーム情報
    {1, 10012, "\x90\xe6\x93\xc7\x82\xdd\x94\x77\x8c\x69\x8f\xee\x95\xf1"},  // 先読み背景情報
    {1, 10013,
     "\x83\x49\x83\x75\x83\x57\x83\x46\x83\x4e\x83\x67\x8f\xee\x95\xf1"},  // オブジェクト情報
    {1, 10014, "\x83\x4a\x83\x45\x83\x93\x83\x67\x8f\xee\x95\xf1"},        // カウント情報
    {1, 10015,
     "\x82\x64\x82\x77\x83\x4a\x83\x45\x83\x93\x83\x67\x8f\xee\x95\xf1"},  // ＥＸカウント情報
    {1, 10016,
     "\x83\x4f\x83\x89\x83\x74\x83\x42\x83\x62\x83\x4e\x83\x6f\x83\x93\x83\x4e ( F7 )"},  // グラフィックバンク
                                                                                          // ( F7 )
    {1, 10017,
     "\x83\x67\x81\x5b\x83\x93\x83\x4a\x81\x5b\x83\x75\x8f\xee\x95\xf1"},  // トーンカーブ情報
    {1, 10018,
     "\x83\x4c\x83\x83\x83\x76\x83\x60\x83\x83\x81\x5b\x91\x80\x8d\xec\x83\x45\x83\x42\x83\x93\x83"
     "\x68\x83\x45"},  // キャプチャー操作ウィンドウ
    {1, 10019,
     "\x82\x62\x82\x66\x83\x65\x81\x5b\x83\x75\x83\x8b\x8f\xee\x95\xf1"},  // ＣＧテーブル情報
    {1, 10020,
     "\x83\x4e\x83\x43\x83\x62\x83\x4e "
     "\x81\x75\x83\x5a\x81\x5b\x83\x75\x81\x5e\x83\x8d\x81\x5b\x83\x68\x81\x76 "
     "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45"},  // クイック 「セーブ／ロード」 ウィンドウ
    {1, 10021,
     "\x83\x5c\x81\x5b\x83\x58\x83\x66\x83\x6f\x83\x62\x83\x4b ( F3 )"},  // ソースデバッガ ( F3 )
    {1, 10022,
     "\x83\x52\x81\x5b\x83\x8b\x83\x74\x83\x89\x83\x4f\x81\x69\x82\x6b\x83\x74\x83\x89\x83\x4f\x81"
     "\x6a\x8f\xee\x95\xf1"},  // コールフラグ（Ｌフラグ）情報
    {1, 10023, "\x90\xe6\x93\xc7\x82\xdd\x89\xe6\x91\x9c\x8f\xee\x95\xf1"},  // 先読み画像情報
    {1, 10024,
     "\x90\xe6\x93\xc7\x82\xdd\x82\x6f\x82\x62\x82\x6c\x8f\xee\x95\xf1"},  // 先読みＰＣＭ情報
    {1, 10025, "\x8a\xf9\x93\xc7\x83\x74\x83\x89\x83\x4f\x8f\xee\x95\xf1"},  // 既読フラグ情報
    {1, 10026,
     "\x83\x5a\x81\x5b\x83\x75\x83\x7c\x83\x43\x83\x93\x83\x67\x97\x9a\x97\xf0"},  // セーブポイント履歴
    {1, 10027,
     "\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x8f\xee\x95"
     "\xf1"},  // メッセージウィンドウ情報
    {1, 10130,
     "\x83\x4c\x83\x83\x83\x89\x83\x4e\x83\x5e\x81\x5b\x89\xb9\x90\xba\x8f\xee\x95\xf1"},  // キャラクター音声情報
    {1, 10131,
     "\x83\x5a\x81\x5b\x83\x75\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57"},  // セーブメッセージ
    {1, 10133,
     "\x82\x62\x82\x66\x83\x65\x81\x5b\x83\x75\x83\x8b\x8f\xee\x95\xf1 "
     "\x81\x69\x83\x4f\x83\x8b\x81\x5b\x83\x76\x8f\xee\x95\xf1\x81\x6a"},  // ＣＧテーブル情報
                                                                           // （グループ情報）
    {1, -1, nullptr},
    {1, 0, "\x83\x74\x83\x89\x83\x4f\x8f\xee\x95\xf1"},  // フラグ情報
    {2, 10046, "\x83\x74\x83\x89\x83\x4f\x82\x4f"},      // フラグ０
    {2, 10047, "\x83\x74\x83\x89\x83\x4f\x82\x50"},      // フラグ１
    {2, 10048, "\x83\x74\x83\x89\x83\x4f\x82\x51"},      // フラグ２
    {2, 10049, "\x83\x74\x83\x89\x83\x4f\x82\x52"},      // フラグ３
    {2, 10050, "\x83\x74\x83\x89\x83\x4f\x82\x53"},      // フラグ４
    {2, 10051, "\x83\x74\x83\x89\x83\x4f\x82\x54"},      // フラグ５
    {2, 10052, "\x83\x74\x83\x89\x83\x4f\x82\x55"},      // フラグ６
    {2, 10053, "\x83\x74\x83\x89\x83\x4f\x82\x56"},      // フラグ７
    {2, 10054, "\x83\x74\x83\x89\x83\x4f\x82\x57"},      // フラグ８
    {2, 10055, "\x83\x74\x83\x89\x83\x4f\x82\x58"},      // フラグ９
    {2, 10056,
     "\x83\x74\x83\x89\x83\x4f"
     "10"},  // フラグ10
    {2, 10057,
     "\x83\x74\x83\x89\x83\x4f"
     "11"},  // フラグ11
    {2, 10058,
     "\x83\x74\x83\x89\x83\x4f"
     "12"},  // フラグ12
    {2, 10059,
     "\x83\x74\x83\x89\x83\x4f"
     "13"},  // フラグ13
    {2, 10060,
     "\x83\x74\x83\x89\x83\x4f"
     "14"},  // フラグ14
    {2, 10061,
     "\x83\x74\x83\x89\x83\x4f"
     "15"},  // フラグ15
    {2, 10062,
     "\x83\x74\x83\x89\x83\x4f"
     "16"},  // フラグ16
    {2, 10063,
     "\x83\x74\x83\x89\x83\x4f"
     "17"},  // フラグ17
    {2, 10064,
     "\x83\x74\x83\x89\x83\x4f"
     "18"},  // フラグ18
    {2, 10065,
     "\x83\x74\x83\x89\x83\x4f"
     "19"},                                                         // フラグ19
    {0, 0, "\xbd\xc3\xb0\xc0\xbd"},                                 // ｽﾃｰﾀｽ
    {1, 10068, "\x83\x74\x83\x89\x83\x4f ( F5 )"},                  // フラグ ( F5 )
    {1, 10071, "\x8a\xf9\x93\xc7\x83\x74\x83\x89\x83\x4f ( F6 )"},  // 既読フラグ ( F6 )
    {1, 10069, "G00/PDT \xcc\xa7\xb2\xd9\xd8\xbd\xc4"},             // G00/PDT ﾌｧｲﾙﾘｽﾄ
    {1, 10070, "\x96\xbc\x91\x4f\x93\x6f\x98\x5e"},                 // 名前登録
    {1, 10072, "\x83\x8c\x83\x57\x83\x58\x83\x67\x83\x8a"},         // レジストリ
    {1, 10073, "\x83\x56\x83\x8a\x83\x41\x83\x8b\x82\x6f\x82\x63\x82\x73"},  // シリアルＰＤＴ
    {1, 10132, "\x82\x62\x82\x66\x83\x65\x81\x5b\x83\x75\x83\x8b"},          // ＣＧテーブル
};

// The source debugger's "表示": the font sizes and the tab history modes.
constexpr MenuResourceLine kMenu204[] = {
    {0, 0, "\x95\x5c\x8e\xa6"},  // 表示
    {1, 0,
     "\x95\xb6\x8e\x9a\x83T\x83"
     "C\x83Y"},  // 文字サイズ
    {2, 10095, " 8"},
    {2, 10096, "10"},
    {2, 10097, "12"},
    {2, 10098, "14"},
    {2, 10099, "16"},
    {2, 10100, "18"},
    {2, 10101, "20"},
    {2, 10102, "22"},
    {2, 10103, "24"},
    {1, 0, "\x83^\x83u\x82\xcc\x97\x9a\x97\xf0\x83\x82\x81[\x83h"},  // タブの履歴モード
    {2, 10104,
     "\x83V\x81["
     "\x83\x93\x82\xaa\x95\xcf\x82\xed\x82\xe9\x96\x88\x82\xc9\x97\x9a\x97\xf0\x82\xd6\x92\xc7"
     "\x89\xc1\x82\xb7\x82\xe9"},  // シーンが変わる毎に履歴へ追加する
    {2, 10105,
     "\x8a\xf9\x82\xc9\x92\xc7\x89\xc1\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x83V\x81["
     "\x83\x93\x82\xcd"
     "\x92\xc7\x89\xc1\x82\xb5\x82\xc8\x82\xa2"},  // 既に追加されているシーンは追加しない
};

// Builds the items of one level from *next on while the lines stay at that depth.
platform::Menu BuildLevel(const MenuResourceLine*& next, const MenuResourceLine* end, int depth) {
  // Collects this level only; deeper lines end up in the children of the popup before them.
  platform::Menu items;
  while (next != end && next->depth == depth) {
    // The position moves on before any recursion, so a popup's inner call starts at its first
    // child; if it still pointed at the popup, the depth would not match and the children would
    // come out empty. As next is a reference to the caller's pointer, lines read by the inner call
    // are not read again here. The reference line stays on its table entry while next moves.
    const MenuResourceLine& line = *next++;
    platform::MenuItem item;
    // Separators are sorted out first, so their null caption is never handed to the item.
    if (line.id < 0) {
      item.separator = true;
    } else {
      // Popups keep the id 0 here, so it is their children, not their id, that set them apart from
      // commands in FindMenuItemById.
      item.id = line.id;
      item.captionSjis = line.caption;
      // Needs at least one line of depth + 1 to follow. Without one the popup would have no
      // children, and a search for id 0 would then take it for a command.
      if (line.id == 0) item.children = BuildLevel(next, end, depth + 1);
    }
    // Moved rather than copied, because a popup brings its whole subtree along. The item is
    // declared inside the loop, so the next line starts with a fresh one.
    items.push_back(std::move(item));
  }
  // At this point next is at the end of the table or at the first line of another depth, which is
  // where the caller resumes.
  return items;
}

// 202 keeps the last four popups of 201, 203 the first two.
constexpr int kPopupsOf201 = 6;
// The cut between the two shorter menus, used from both sides: one drops this many popups from the
// front, the other keeps exactly these. They therefore share no popup and together make up the
// full menu. Raising it to 3 would move "ｼｽﾃﾑ" from the debug menu to the player menu.
constexpr int kPlayerPopups = 2;

}  // namespace

// Builds a new tree on each call, so a caller may change its menu freely, but changes made to an
// earlier result are not carried over. An id that is none of the four known ones gives an empty
// menu rather than an error.
platform::Menu LoadMenuResource(int id) {
  if (id == kMenuSourceDebugger) {
    // A named variable is needed because BuildLevel takes the position by reference and advances
    // it. The result is a single popup, "表示", with two submenus of nine font sizes and two history
    // modes.
    const MenuResourceLine* next = std::begin(kMenu204);
    return BuildLevel(next, std::end(kMenu204), 0);
  }
  // Checked before the build, so that an unknown id does not fall through both cuts below and come
  // back as the full menu.
  if (id != kMenuDebugFull && id != kMenuDebug && id != kMenuPlayer) return {};
  const MenuResourceLine* next = std::begin(kMenu201);
  // The whole table is built even for the shorter menus, since the cuts count finished popups and
  // not table lines. For kMenuDebugFull neither cut applies and all six popups remain.
  platform::Menu menu = BuildLevel(next, std::end(kMenu201), 0);
  // Makes sure at compile time that the debug menu keeps at least one popup. It compares two
  // numbers written by hand, so kPopupsOf201 has to be updated whenever a depth 0 line is added to
  // or taken from kMenu201.
  static_assert(kPopupsOf201 > kPlayerPopups);
  // Removes "ﾌｧｲﾙ" and "環境設定" with everything below them; "ｼｽﾃﾑ" moves to index 0 and four popups
  // are left. The range is valid only while the table has at least kPlayerPopups popups.
  if (id == kMenuDebug) menu.erase(menu.begin(), menu.begin() + kPlayerPopups);
  // Shrinks six popups to the first two. With fewer than two in the table, resize would add blank
  // items instead of cutting.
  if (id == kMenuPlayer) menu.resize(kPlayerPopups);
  return menu;
}

// Searches depth first in display order, so of two commands with the same id the earlier one wins:
// in the full menu 10076 gives the item under "ﾌｧｲﾙ", not the one under "環境設定". The pointer leads
// into the caller's own menu, so it can be used to change the item, but it must not be kept once
// items are added to or removed from that menu.
platform::MenuItem* FindMenuItemById(platform::Menu& menu, int id) {
  // Iterates by reference; with a copy, the address returned below would belong to a local that is
  // gone after the return.
  for (platform::MenuItem& item : menu) {
    // BuildLevel does not set an id on separators, so they are skipped whatever id they hold.
    // Popups are ruled out by their children, which means that a search for 0 does not return one
    // of them.
    if (!item.separator && item.id == id && item.children.empty()) return &item;
    // For a command or a separator the children are empty and the call returns null at once, which
    // also ends the recursion. A hit deeper down is passed up unchanged through all levels.
    if (platform::MenuItem* inner = FindMenuItemById(item.children, id)) return inner;
  }
  // Also the normal result when a command was cut away: 10076 is in the full menu but not in the
  // debug one, so callers have to check for null.
  return nullptr;
}

}  // namespace sf
