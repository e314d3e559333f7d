#pragma once

// The text pairs of UiTexts that the code shows by number, named; each is the Russian entry of its
// pair (uiText picks the entry of the current language). The control bindings keep their numbers
// in their own table.
namespace brindor::texts {

inline constexpr int CheckGlyph = 26;          // "Контроль"
inline constexpr int ProbeVariantList = 62;    // "Исполнение зонда": the label of the probe-variant list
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
inline constexpr int LevelAxis = 120;         // "Код уровня, N"
inline constexpr int TimeAxis = 128;          // "Время, с"
inline constexpr int EndCalibration = 220;    // "Вы хотите закончить процедуру тарирования???"
inline constexpr int ExportQuestion = 242;    // "Если необходимо экспортировать протокол"
inline constexpr int ExportYes = 244;         // "в Excel нажмите кнопку "Yes""
inline constexpr int CurrentFuel = 252;       // "Текущее значение топлива "
inline constexpr int ReplaceWith = 254;       // " л. заменить на: "
inline constexpr int ChangeFollowing = 256;   // "Изменить все последующие точки на "
inline constexpr int LitresQuestion = 258;    // " л.?"
inline constexpr int DeletePoint = 260;       // "Точка с параметрами:", then 262 .. 272 its fields
inline constexpr int DeleteLevel = 262;
inline constexpr int DeleteLitres = 264;
inline constexpr int DeleteTime = 266;
inline constexpr int DeleteClock = 268;
inline constexpr int DeleteTemperature = 270;
inline constexpr int DeleteStatus = 272;
inline constexpr int WillBeDeleted = 274;     // "будет удалена."
inline constexpr int PointExists = 276;       // "Точка с таким кодом уровня уже записана."
inline constexpr int SaveAgain = 278;         // "Сохранить точку повторно?"
inline constexpr int StepZero = 280;          // "Для начала тарирования необходимо установить цену деления."
inline constexpr int ProbeNow = 292;          // "Текущее исполнение зонда - "
inline constexpr int ProbeStored = 294;       // " не соответствует сохраненному в протоколе - "
inline constexpr int ProbeApply = 296;        // "Если хотите применить текущее значение..."
inline constexpr int ProbeChoose = 298;       // "Для перехода на закладку "Тарирование"..."
inline constexpr int PointProperties = 332;   // "Свойства точки", then 334 .. 344 its lines
inline constexpr int PointNumber = 334;
inline constexpr int PointLevel = 336;
inline constexpr int PointTime = 338;
inline constexpr int PointClock = 340;
inline constexpr int PointStatus = 342;
inline constexpr int PointVolume = 344;
inline constexpr int Litres = 346;            // " л."
inline constexpr int LowerLevel = 350;        // "Достигнут нижний уровень топлива."
inline constexpr int ProtocolName = 364;      // "Протокол тарировки "
inline constexpr int ProtocolExists = 366;    // "Протокол с таким именем уже существует!!!"
inline constexpr int On = 438;                // "Вкл."
inline constexpr int Off = 440;               // "Выкл."
inline constexpr int NoLitres = 468;          // "Протокол не загружен или нет данных о данном уровне топлива"
inline constexpr int FullScaleOn = 498;       // "Вкл. Режим полной шкалы"
inline constexpr int FullScaleOff = 500;      // "Выкл. Режим полной шкалы"
inline constexpr int Width10 = 40;             // "10 бит"
inline constexpr int Width12 = 42;             // "12 бит"
inline constexpr int Width14 = 588;            // "14 бит"
inline constexpr int Width16 = 590;            // "16 бит"
inline constexpr int ExportAutoSave = 246;     // "Экспортировать точки автосохранения?"
inline constexpr int ExportAutoSaveHint = 248; // "Если да - нажмите "Yes"."
inline constexpr int PrintCurrentData = 446;   // "Печатать текущие данные"

}  // namespace brindor::texts
