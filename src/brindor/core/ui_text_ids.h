#pragma once

// The text pairs of UiTexts that the code shows by number, named; each is the Russian entry of its
// pair (uiText picks the entry of the current language). The control bindings keep their numbers
// in their own table.
namespace brindor::texts {

inline constexpr int CheckGlyph = 26;          // "Контроль"
inline constexpr int Attention = 130;          // "Внимание!!!"
inline constexpr int ShowTerminal = 154;       // "&Показать терминальное окно"
inline constexpr int EffectiveLength = 182;    // "Эффективный диапазон "
inline constexpr int Millimetres = 184;        // " мм "
inline constexpr int AttachProbe = 202;        // "Для контроля необходимо присоединить зонд"
inline constexpr int CalibrationDone = 204;    // "Калибровка закончена успешно"
inline constexpr int NoPortChosen = 206;       // "Необходимо выбрать COM порт."
inline constexpr int ZeroSearchStatus = 208;   // "Статус поиска нулевого значения"
inline constexpr int ZeroSearchCaption = 210;  // "Поиск нулевого значения"
inline constexpr int ZeroSearchStep = 212;     // "Попытка": the zero-search attempt label
inline constexpr int RangeEstimate = 214;      // "Оценка диапазона"
inline constexpr int EstimateStatus = 216;     // "Статус процесса оценки диапазона"
inline constexpr int PortOpened = 300;         // "COM Порт №"
inline constexpr int PortOpenedTail = 302;     // " успешно открыт"
inline constexpr int PortOpenFailed = 304;     // "Ошибка открытия порта №"
inline constexpr int PortClosed = 306;         // "Порт закрыт"
inline constexpr int HideTerminal = 308;       // "&Скрыть терминальное окно"
inline constexpr int DisconnectProbe = 314;    // "Для контроля необходимо отсоединить зонд"
inline constexpr int Seconds = 348;            // " c."
inline constexpr int WriteFailed = 358;        // "Ошибка записи."
inline constexpr int LengthFailed = 360;       // "Длина зонда определена неверно!!!"
inline constexpr int CheckProbe = 362;         // "Возможно необходимо присоединить зонд."
inline constexpr int FirstVehicleType = 372;   // the vehicle types run in pairs up to 410
inline constexpr int LastVehicleType = 410;
inline constexpr int NoData = 442;             // "н.д."
inline constexpr int LoadProtocolFirst = 444;  // "Необходимо загрузить протокол тарирования"
inline constexpr int WriteDone = 452;          // "Запись данных закончена успешно"
inline constexpr int FuelPermittivity = 556;   // "Orsana топлива"
inline constexpr int ScaleOrder = 566;         // "Значение конца шкалы должно быть больше значения начала шкалы"
inline constexpr int ModeFsmOn = 568;          // "Режим работы"
inline constexpr int ModeFsmOff = 570;         // "Режим настройки"
inline constexpr int PowerCycleNeeded = 572;   // "Настройки вступят в силу после выключения питания"
inline constexpr int Width10 = 40;             // "10 бит"
inline constexpr int Width12 = 42;             // "12 бит"
inline constexpr int Width14 = 588;            // "14 бит"
inline constexpr int Width16 = 590;            // "16 бит"

}  // namespace brindor::texts
