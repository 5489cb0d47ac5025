/*
 * Lists companies from a query and lets the caller wait until the user has closed the list. Ticks
 * can be preset from codes or from the third column once the rows are loaded, and are read back as
 * numbers.
 */
#include "platform/ui/TfrLista_Selecao_Empresas_QZM.h"

#include "platform/ui/Dialogs.h"

#include <QEventLoop>
#include <QPointer>

namespace zorv {

TfrLista_Selecao_Empresas_QZM::TfrLista_Selecao_Empresas_QZM(QWidget *owner) : TfrLista_Selecao_Padrao_QZM(owner)
{
    setObjectName(QStringLiteral("frLista_Selecao_Empresas_QZM"));
    SetTitulo(QStringLiteral("Seleção de empresas"));
}

TfrLista_Selecao_Empresas_QZM::~TfrLista_Selecao_Empresas_QZM() = default;

void TfrLista_Selecao_Empresas_QZM::CarregaEmpresas(const QString &sql, const QVariantList &params, Connection *c)
{
    CarregaSQL(sql, params, c);
    SetLarguraColuna(0, 80);
    SetLarguraColuna(1, 360);
    // The situation is shown by the ticks.
    if (ColunaCount() > 2)
        SetLarguraColuna(2, 0);
}

void TfrLista_Selecao_Empresas_QZM::MarcaEmpresas(const QList<int> &empresas)
{
    QStringList codigos;
    for (int e : empresas)
        codigos << QString::number(e);
    MarcaCodigos(codigos);
}

void TfrLista_Selecao_Empresas_QZM::MarcaPelaSituacao()
{
    // Sets every row, so companies with another situation lose their tick; " true " counts as
    // TRUE, being trimmed and compared without regard to case.
    for (int l = 0; l < Count(); ++l)
        SetMarcado(l, Texto(l, 2).trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0);
}

QList<int> TfrLista_Selecao_Empresas_QZM::EmpresasMarcadas() const
{
    QList<int> out;
    for (int l = 0; l < Count(); ++l)
        if (Marcado(l))
            out << Codigo(l).toInt();
    return out;
}

bool TfrLista_Selecao_Empresas_QZM::ExecutaEAguarda()
{
    QPointer<TfrLista_Selecao_Empresas_QZM> eu(this);
    bool ok = false;
    bool fim = false;
    QEventLoop espera;
    Executa([&](TfrLista_Selecao_Padrao_QZM &l) {
        ok = l.ModalResult() == mrOk;
        fim = true;
        espera.quit();
    });
    // If the callback already ran inside Executa, its quit() had no running loop to stop and
    // exec() would then wait without end, hence the fim test.
    if (!fim && eu && Ativo())
        espera.exec();
    return ok;
}

} // namespace zorv
