#include "period_end/ZORV_TENCEXE_CONTASDBMGR.h"

namespace zorv {

TZORV_TENCEXE_CONTASMGR::TZORV_TENCEXE_CONTASMGR(QObject *owner, bool /*editing*/)
    : TDAOFactory(owner, QString(), QStringLiteral("tbTENCEXE_CONTAS"), QStringLiteral("ZORV_TENCEXE_CONTAS"))
{
}

int TZORV_TENCEXE_CONTASMGR::TipoPeriodo(const QDate &ini, const QDate &fim)
{
    const int qIni = (ini.month() - 1) / 3 + 1;
    const int qFim = (fim.month() - 1) / 3 + 1;
    if (qIni == 1 && qFim == 4)
        return 0;
    return qFim;
}

void TZORV_TENCEXE_CONTASMGR::GravaContas(int, qint64, int, const QList<int> &, int) {}
int TZORV_TENCEXE_CONTASMGR::ExcluiPorChave(const QList<qint64> &) { return 0; }
void TZORV_TENCEXE_CONTASMGR::CarregaContasEncerradas(int, int, const QDate &, const QDate &) {}
void TZORV_TENCEXE_CONTASMGR::CarregaContasDoEncerramento(int, qint64) {}
QList<int> TZORV_TENCEXE_CONTASMGR::Codigos() const { return {}; }

} // namespace zorv
