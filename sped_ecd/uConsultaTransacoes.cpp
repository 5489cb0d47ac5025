/*
 * Lists the open transactions of a company in a search grid. SetDAOFactory settles the company,
 * builds the data object over tbTransacoesAbertas and hands the base screen the filter text with
 * its parameters. FormCreate adds the columns after the base has built the grid, and FormShow
 * takes the delete buttons away. The screen can be opened by class name once
 * uConsultaTransacoes_Initialization has run.
 */
#include "sped_ecd/uConsultaTransacoes.h"

#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QToolButton>

namespace zorv {

TfrConsultaTransacoes::TfrConsultaTransacoes(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaTransacoes"));
    setWindowTitle(QStringLiteral("Transações abertas"));
}

int TfrConsultaTransacoes::empresaDoDono() const
{
    if (QObject *dono = parent()) {
        // findChildren searches the opener's whole object tree, so several edits may share this
        // name; the first with a code above zero wins. With edits holding 0 and 12, the result is
        // 12.
        const auto edits = dono->findChildren<TEdit_Codigo_Search_QZM *>(QStringLiteral("edCODEMP"));
        for (TEdit_Codigo_Search_QZM *ed : edits)
            if (ed->ValorInteger() > 0)
                return ed->ValorInteger();
    }
    return hostGlobals().WP_EMPRESA;
}

TDAOFactory *TfrConsultaTransacoes::SetDAOFactory()
{
    // Kept in the field so that Empresa() reports the same company the filter was built for.
    FEmpresa = empresaDoDono();
    auto *mgr = new TDAOFactory(this, QString(), QStringLiteral("tbTransacoesAbertas"), TLancamentoMGR::Tabela());
    for (const char *coluna : {"BDDEBITO", "BDCREDITO", "BDDIFERENCA"})
        mgr->SetFieldType(QString::fromLatin1(coluna), FieldType::Currency);
    // A head office numbers the transactions of its branches.
    const QList<int> empresas = FEmpresa > 0 ? TEmpresasMGR::getEmpresasFiliais(mgr, FEmpresa) : QList<int>{};
    // getFiltroTransacao fills params to match the text it returns, so the two must reach
    // SetFilterSearch together.
    QVariantList params;
    const QString sql = TLancamentoMGR::getFiltroTransacao(empresas, &params);
    SetFilterSearch(sql, params);
    return mgr;
}

void TfrConsultaTransacoes::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    grGrid->AddColuna(QStringLiteral("BDTRANSACAO"), QStringLiteral("Transação"), 90);
    grGrid->AddColuna(QStringLiteral("BDNOMUSU"), QStringLiteral("Usuário"), 160);
    grGrid->AddColuna(QStringLiteral("BDDEBITO"), QStringLiteral("Débito"), 120);
    grGrid->AddColuna(QStringLiteral("BDCREDITO"), QStringLiteral("Crédito"), 120);
    grGrid->AddColuna(QStringLiteral("BDDIFERENCA"), QStringLiteral("Diferença"), 120);
}

void TfrConsultaTransacoes::FormShow()
{
    TfrConsulta_Padrao_QZM::FormShow();
    // The list deletes nothing.
    for (QToolButton *b : {spExcluir, spExcluirTodos})
        if (b) {
            b->setVisible(false);
            b->setEnabled(false);
        }
}

void uConsultaTransacoes_Initialization()
{
    RegisterClass<TfrConsultaTransacoes>(QStringLiteral("TfrConsultaTransacoes"));
}

void uConsultaTransacoes_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaTransacoes")); }

} // namespace zorv
