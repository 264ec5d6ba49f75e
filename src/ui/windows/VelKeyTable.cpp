#include "ui/windows/VelKeyTable.h"

const std::vector<VelKeyText>& VelKeyTable()
{
    static const std::vector<VelKeyText> table = {
        {"0-9, A-Z", "打开键盘精灵（代码、拼音首字母或名称）"},
        {"↑ / ↓", "键盘精灵中移动选择"},
        {"Enter", "键盘精灵中打开所选证券的日K线"},
        {"Ctrl+Enter", "键盘精灵中将所选证券加入自选"},
        {"Esc", "关闭键盘精灵"},
        {"F12", "交易：买入所选或所显示的证券"},
        {"Shift+F12", "交易：卖出所选或所显示的证券"},
        {"F6", "行情（自选）"},
        {"F5", "合约：分时与日K线之间切换"},
        {"F1", "合约：所显示证券的分笔成交"},
        {"F3", "上证指数日K线"},
        {"F4", "深证成指日K线"},
        {"Ctrl+1 … Ctrl+6", "行情、交易、持仓、合约、复盘、设置"},
        {"PageUp / PageDown", "合约、交易：自选列表中的上一只 / 下一只"},
        {"Enter", "交易：在委托价格或委托数量中提交委托"},
        {"↑ / ↓", "交易：委托价格按最小变动价位升降"},
        {"Shift+F1", "本快捷键表"},
    };
    return table;
}
